/*
 * Passes one job at a time from the owner's thread to a worker and brings its outcome back. save()
 * fills job_, run() empties it and writes with the mutex released, and collect() takes result_ and
 * clears handedOver_, which permits the next save().
 */
#include "platform/prefs/PreferenceWriter.h"

namespace vb {

PreferenceWriter::PreferenceWriter(PreferenceDatabase& db) : db_(db), thread_([this] { run(); }) {}

PreferenceWriter::~PreferenceWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PreferenceWriter::save(PrefMap values, KeySet keys) {
    {
        std::lock_guard lock(mutex_);
        job_.emplace(std::move(values), std::move(keys));
    }
    handedOver_ = true;
    changed_.notify_all();
}

std::optional<PreferenceWriter::Result> PreferenceWriter::collect(bool wait) {
    if (!handedOver_) return std::nullopt;
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return result_.has_value(); });
    if (!result_) return std::nullopt;
    std::optional<Result> done = std::move(result_);
    // Moving out of an optional leaves it engaged, so without this reset the next collect() would
    // return an emptied result at once.
    result_.reset();
    handedOver_ = false;
    return done;
}

void PreferenceWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || job_.has_value(); });
        if (!job_) return;  // stopping, and nothing left to save
        auto [values, keys] = std::move(*job_);
        job_.reset();
        lock.unlock();
        DbError error = db_.write(values, keys);
        lock.lock();
        result_ = Result{std::move(keys), std::move(error)};
        changed_.notify_all();
    }
}

}  // namespace vb
