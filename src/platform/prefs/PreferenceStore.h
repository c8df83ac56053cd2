#pragma once
// The persistent key-value store of the game: 32-bit ints, 32-bit floats and strings, kept in SQLite
// in the data folder. Reads come from memory and see every write at once. Writes made while writes are
// held (the engine holds them for the length of a frame) are saved together in one transaction, so a
// game action that writes several keys lands whole or not at all; other writes are saved at once.
//
// A store that cannot be opened or is damaged is set aside under a timestamped name and the game starts
// from a fresh one. A save that fails is logged with its keys; the values stay readable and go into the
// next save.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefValue.h"
#include "platform/prefs/PreferenceDatabase.h"
#include "platform/prefs/PreferenceWriter.h"
#include "platform/prefs/StoreLock.h"

namespace vb {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr const char* kLockName = "prefs.lock";

    struct Options {
        std::filesystem::path dir;  // empty: memory only
        DbSettings db;
        std::chrono::milliseconds retryDelay{1000};  // between saves that keep failing, for commitIfDue
        bool retries = true;  // false for one-shot users (the command line): failure lines promise nothing
        bool background = false;  // commitIfDue saves on a writer thread (the engine's frames)
        std::function<void(std::string_view)> log;  // default: the game log
    };

    explicit PreferenceStore(Options options);
    ~PreferenceStore();  // saves what is pending
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The running engine's store (its PreferenceSystem).
    static PreferenceStore& current();

    // A value of another type than the key holds reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    const PrefValue* find(std::string_view key) const;
    const PrefMap& values() const { return values_; }  // sorted by key

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);  // NaN cannot be stored and is refused
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // While `holding` returns true, writes wait for commit(); without it every write is saved at once.
    void holdWritesWhile(std::function<bool()> holding) { holding_ = std::move(holding); }
    // Writes made while a Batch lives are saved together when the last one ends.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };

    // Saves every pending write in one transaction, after any save under way; false (and a line) on failure.
    bool commit();
    // The same, except that it waits out the retry delay after a failure, and with `background` hands the
    // save to the writer thread instead of waiting for the disk.
    bool commitIfDue();
    void waitForSaves();  // until the save under way, if any, is done
    size_t pendingCount() const { return dirty_.size() + inFlight_; }

    bool persistent() const { return !options_.dir.empty(); }
    bool readable() const { return loaded_; }  // the stored values were read
    bool writable() const { return db_.writable(); }
    const std::string& lastError() const { return lastError_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void open();
    DbError openWhenFree();
    std::string carryOver(PrefMap salvaged, long stored);
    void setAsideDamaged(const DbError& why);
    std::filesystem::path moveAside(std::string& why);  // empty, with the reason, when it cannot
    void readWhatWeCan(const DbError& why);
    bool reopen(DbError& e);
    void loadRows(PrefMap rows, const std::vector<PreferenceDatabase::Rejected>& rejected);
    std::string explain(const DbError& e) const;
    void written(std::string_view key);
    bool holding() const { return batchDepth_ > 0 || (holding_ && holding_()); }
    void collectSave(bool wait);
    void saved();
    void saveFailed(const std::string& why, const KeySet& keys);
    void say(const std::string& line) const;
    std::string shown(const std::filesystem::path& path) const { return "\"" + path.string() + "\""; }

    Options options_;
    std::filesystem::path file_;
    StoreLock lock_;
    PreferenceDatabase db_;
    std::unique_ptr<PreferenceWriter> writer_;  // after db_: it stops before the connection closes
    PrefMap values_;
    KeySet dirty_;
    size_t inFlight_ = 0;
    std::function<bool()> holding_;
    int batchDepth_ = 0;
    bool loaded_ = false;
    bool quitting_ = false;
    bool failing_ = false;
    std::string lastError_, loggedFailure_;
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace vb
