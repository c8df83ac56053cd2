#pragma once
// Saves a frame's writes on a thread of its own, so the frame does not wait for the disk. One save at a
// time: writes made while one is under way wait and go into the next, so no frame's writes are ever
// split between two transactions or overtaken by a later one.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/prefs/PreferenceDatabase.h"

namespace vb {

class PreferenceWriter {
public:
    struct Result {
        KeySet keys;
        DbError error;  // none when saved
    };

    explicit PreferenceWriter(PreferenceDatabase& db);
    ~PreferenceWriter();  // finishes the save under way
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Hands over the values of the keys (a key without a value is deleted). Only while not busy().
    void save(PrefMap values, KeySet keys);
    bool busy() const { return handedOver_; }
    // The outcome of the save handed over, once it is done; with wait, blocks until it is.
    std::optional<Result> collect(bool wait);

private:
    void run();

    PreferenceDatabase& db_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<PrefMap, KeySet>> job_;
    std::optional<Result> result_;
    bool stop_ = false;
    bool handedOver_ = false;  // only touched by the owner's thread
    std::thread thread_;
};

}  // namespace vb
