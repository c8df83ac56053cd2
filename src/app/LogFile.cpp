/*
 * Opens a new log file under the data folder, has Log mirror into it for the life of the object,
 * and then trims the folder to the newest few logs. If no file can be opened, error_ is set, path_
 * stays empty and the destructor has nothing to undo.
 */
#include "app/LogFile.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace vb {

namespace {

// Local time to the second, in digits that sort by name as they do by time.
std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& dataDir) {
    auto folder = dataDir / "logs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Two runs in one second get their own files.
    std::string base = "velbrook-" + stamp();
    auto file = folder / (base + ".log");
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".log");
    file_ = ec ? nullptr : std::fopen(file.c_str(), "w");
    if (!file_) {
        error_ = "Cannot write the log file in " + folder.string();
        return;
    }
    path_ = file;
    Log::mirror(file_);
    // Trimming comes after the new file exists, so this run's log is one of the kKept.
    keepNewest(folder, kKept);
}

// Log must let go of the file before it is closed, or a later log line would write to a closed
// FILE.
LogFile::~LogFile() {
    if (!file_) return;
    Log::mirror(nullptr);
    std::fclose(file_);
}

void LogFile::keepNewest(const std::filesystem::path& folder, int count) {
    std::error_code ec;
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".log" && entry.path().filename().string().rfind("velbrook-", 0) == 0)
            logs.push_back(entry.path());
    auto written = [](const std::filesystem::path& p) {
        std::error_code e;
        return std::filesystem::last_write_time(p, e);
    };
    // Newest first, with the larger name first on equal times, so everything from index count on
    // is surplus.
    std::sort(logs.begin(), logs.end(), [&](const auto& a, const auto& b) {
        auto ta = written(a), tb = written(b);
        return ta != tb ? ta > tb : a.filename() > b.filename();
    });
    for (size_t i = size_t(count); i < logs.size(); ++i) std::filesystem::remove(logs[i], ec);
}

}  // namespace vb
