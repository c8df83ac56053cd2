#pragma once
// Each run's log goes to a file in the data folder, DATA_DIR/logs/velbrook-YYYYmmdd-HHMMSS.log, beside
// the game's own output; the newest few files are kept so the run before a crash is still there.
#include <cstdio>
#include <filesystem>
#include <string>

namespace vb {

class LogFile {
public:
    static constexpr int kKept = 5;

    // Starts mirroring the log into a new file; empty path() when the folder cannot be written.
    explicit LogFile(const std::filesystem::path& dataDir);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    static void keepNewest(const std::filesystem::path& folder, int count);
    std::filesystem::path path_;
    std::string error_;
    std::FILE* file_ = nullptr;
};

}  // namespace vb
