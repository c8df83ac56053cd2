#pragma once
// An advisory lock on a file beside the store. Every process holds it shared while it has the store
// open; setting a damaged store aside needs it exclusive, so no process ever loses its open file to
// another one's repair.
#include <chrono>
#include <filesystem>

namespace vb {

class StoreLock {
public:
    explicit StoreLock(std::filesystem::path file) : file_(std::move(file)) {}
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Waits up to `wait` for a repair under way in another process.
    bool shared(std::chrono::milliseconds wait);
    // Succeeds only while no other process has the store open. Falls back to shared otherwise.
    bool tryExclusive();
    bool held() const { return mode_ != Mode::None; }
    bool usable() { return openFile(); }
    bool exclusive() const { return mode_ == Mode::Exclusive; }
    void release();

private:
    enum class Mode { None, Shared, Exclusive };
    bool openFile();

    std::filesystem::path file_;
    int fd_ = -1;
    Mode mode_ = Mode::None;
};

}  // namespace vb
