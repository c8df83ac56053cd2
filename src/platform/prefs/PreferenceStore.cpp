/*
 * Holds all preferences in a map in memory and saves the changed keys to SQLite. A setter changes
 * values_ and notes the key in dirty_, and written() commits at once unless writes are held;
 * commit() saves on the calling thread, while commitIfDue() may hand a copy to the writer thread.
 * A key in dirty_ without an entry in values_ stands for a deletion, in saving and in loading
 * alike. Opening ends in loaded rows, a damaged file set aside, or a read-only look at the file,
 * and loaded_ records whether saving may overwrite what is stored. collectSave() comes before each
 * new save, because it brings back the keys of a background save that failed.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>

#include "platform/core/Log.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

constexpr size_t kKeysNamed = 10;

// Names at most ten keys, which keeps a log line short: twelve keys give ten names and " and 2
// more".
std::string quotedKeys(const KeySet& keys) {
    std::string out;
    size_t n = 0;
    for (const std::string& key : keys) {
        if (n == kKeysNamed) return out + " and " + std::to_string(keys.size() - n) + " more";
        out += (n++ ? ", \"" : "\"") + key + "\"";
    }
    return out;
}

// Local time to the second, so two calls within one second return the same text; moveAside() adds
// a number when the name is taken.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Appends to the file name itself, as SQLite does for its side files: prefs.db becomes
// prefs.db-wal.
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    return file.string() + suffix;
}

}  // namespace

PreferenceStore::PreferenceStore(Options options)
    : options_(std::move(options)),
      file_(options_.dir.empty() ? fs::path() : options_.dir / kFileName),
      lock_(options_.dir.empty() ? fs::path() : options_.dir / kLockName) {
    // Set before open(), which may already have something to log.
    if (!options_.log) options_.log = [](std::string_view line) { Log::line(line); };
    open();
}

PreferenceStore::~PreferenceStore() {
    // Must come before the test of dirty_: a background save that failed puts its keys back there,
    // and they would otherwise be lost without a last try.
    collectSave(true);
    if (dirty_.empty()) return;
    // Another process may be in the middle of its own save: wait for it a while, since a failure now
    // cannot be retried.
    quitting_ = true;
    // Both are needed: the option counts if commit() has to open the database again, the call
    // changes the connection that is open now.
    options_.db.busyTimeoutMs = options_.db.quitBusyTimeoutMs;
    db_.busyTimeout(options_.db.quitBusyTimeoutMs);
    commit();
}

PreferenceStore::Batch::~Batch() {
    // Only the outermost batch brings the depth to 0. If the holding function still returns true,
    // the keys stay pending for a later commit.
    if (--store_.batchDepth_ == 0 && !store_.holding()) store_.commit();
}

void PreferenceStore::say(const std::string& line) const {
    options_.log(line);
}

// ---- opening -----------------------------------------------------------------------------------

void PreferenceStore::open() {
    if (!persistent()) {
        // With no file there is nothing to read, so the store counts as loaded.
        loaded_ = true;
        return;
    }
    std::error_code ec;
    fs::create_directories(options_.dir, ec);
    // Each store takes the shared lock before it touches the file, and setAsideDamaged() needs the
    // exclusive one, so a file that another copy has open is not moved away.
    lock_.shared(std::chrono::milliseconds(options_.db.openBusyTimeoutMs));
    PrefMap rows;
    std::vector<PreferenceDatabase::Rejected> rejected;
    DbError e = openWhenFree();
    // Damage may show only when the rows are read, so opening counts as done only after both
    // steps.
    if (!e) e = db_.readAll(rows, rejected);
    if (!e) {
        loadRows(rows, rejected);
        return;
    }
    // The connection must let go of the file before it is moved aside or opened read-only.
    db_.close();
    if (e.damaged)
        setAsideDamaged(e);
    else
        readWhatWeCan(e);
}

// Another copy of the game that is creating the store at this moment holds locks that SQLite's busy
// wait does not cover (switching a new file to the WAL journal): try again for a little while.
DbError PreferenceStore::openWhenFree() {
    // The deadline is tested after an attempt, so the file is tried at least once even with a
    // timeout of 0.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.db.openBusyTimeoutMs);
    for (;;) {
        DbError e = db_.open(file_, options_.db);
        // SQLite's extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xff is 5, SQLITE_BUSY.
        int primary = e.code & 0xff;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
            std::chrono::steady_clock::now() >= giveUp)
            return e;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PreferenceStore::explain(const DbError& e) const {
    int primary = e.code & 0xff;
    // SQLite creates its journal files beside the database, so a folder without write permission
    // can cause these errors even when the file itself is writable.
    bool folderMatters = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
    if (folderMatters && ::access(options_.dir.c_str(), W_OK) != 0)
        return e.text + "; the folder " + shown(options_.dir) + " cannot be written";
    return e.text;
}

void PreferenceStore::setAsideDamaged(const DbError& why) {
    lastError_ = why.text;
    const std::string damaged = "Preference store " + shown(file_) + " is damaged (" + why.text + ")";
    const std::string memoryOnly = options_.retries ? "; this run keeps its settings in memory" : "";
    // Fails while another process holds the shared lock. The early return leaves loaded_ false, so
    // commit() refuses to write to the damaged file.
    if (!lock_.tryExclusive()) {
        say(damaged +
            (lock_.usable() ? " but another copy of the game has it open, so it stays where it is"
                            : " and cannot be moved aside (no lock file can be made beside it)") +
            memoryOnly);
        return;
    }
    // Stays negative when salvage() cannot tell how many rows there were; carryOver() then says
    // "the rest lost".
    long stored = -1;
    // Must run before the move, since it reads the file under its old name.
    PrefMap salvaged = PreferenceDatabase::salvage(file_, options_.db, stored);
    std::string moveFailure;
    fs::path aside = moveAside(moveFailure);
    if (aside.empty()) {
        lock_.shared(std::chrono::milliseconds(0));
        say(damaged + " and cannot be moved aside (" + moveFailure + ")" + memoryOnly);
        return;
    }
    DbError fresh = db_.open(file_, options_.db);
    // The exclusive lock is given up for the shared one only here, after the move and the opening
    // of the fresh file.
    lock_.shared(std::chrono::milliseconds(0));
    loaded_ = true;  // nothing of the old store can be trusted; a fresh store starts empty
    const std::string moved =
        "Preference store " + shown(file_) + " was damaged (" + why.text + "); moved it to " + shown(aside);
    if (fresh) {
        lastError_ = explain(fresh);
        say(moved + ", but a fresh store cannot be created (" + lastError_ + ")" + memoryOnly);
        return;
    }
    lastError_.clear();
    say(moved + " and started a fresh store" + carryOver(std::move(salvaged), stored));
}

// Returns the end of the log line. With 3000 rows stored and 2950 salvaged it reads "2950 rows
// saved, 50 lost"; the lower limit of 0 covers a stored count smaller than the number of rows
// recovered.
std::string PreferenceStore::carryOver(PrefMap salvaged, long stored) {
    if (salvaged.empty())
        return stored > 0 ? "; none of its " + std::to_string(stored) + " rows could be read" : "";
    KeySet keys;
    // The keys are copied before values_ takes over the map, because the write needs both.
    for (const auto& [key, value] : salvaged) keys.insert(key);
    values_ = std::move(salvaged);
    std::string counts = std::to_string(keys.size()) + " rows saved, ";
    counts += stored >= 0 ? std::to_string(std::max(0L, stored - static_cast<long>(keys.size()))) + " lost"
                          : "the rest lost";
    if (DbError e = db_.write(values_, keys)) {
        dirty_.merge(keys);  // they go into the next save
        return "; carried over what could be read (" + counts + "), not yet saved (" + e.text + ")";
    }
    return "; carried over what could be read (" + counts + ")";
}

fs::path PreferenceStore::moveAside(std::string& why) {
    std::error_code ec;
    auto taken = [&](const fs::path& p) {
        // The journal name is checked too, so a journal left from an earlier set-aside store does
        // not end up beside this one.
        return fs::exists(p, ec) || fs::exists(withSuffix(p, "-wal"), ec);
    };
    fs::path aside = withSuffix(file_, ".damaged-" + timestamp());
    // The first name has no number; the next ones end in -2, -3 and so on until one is free.
    for (int n = 2; taken(aside); ++n)
        aside = withSuffix(file_, ".damaged-" + timestamp() + "-" + std::to_string(n));
    fs::rename(file_, aside, ec);
    // A journal left beside the old file would be applied to the fresh one: it goes with the file.
    for (const char* journal : {"-wal", "-journal"})
        if (!ec && fs::exists(withSuffix(file_, journal), ec))
            fs::rename(withSuffix(file_, journal), withSuffix(aside, journal), ec);
    std::error_code removed;
    // SQLite rebuilds this index from the journal, so it is deleted and not moved. Its separate
    // error code keeps a failed delete from counting as a failed move.
    fs::remove(withSuffix(file_, "-shm"), removed);
    std::error_code probe;
    // If the database or its journal is still there after the renames, a fresh store would open on
    // old data, so that counts as a failure too.
    if (!ec && (fs::exists(file_, probe) || fs::exists(withSuffix(file_, "-wal"), probe)))
        ec = std::make_error_code(std::errc::file_exists);
    if (!ec) return aside;
    why = ec.message();
    return {};
}

// Uses a connection of its own that ends with this call. db_ stays closed, so the next commit()
// that gets past its loaded_ check goes through reopen().
void PreferenceStore::readWhatWeCan(const DbError& why) {
    lastError_ = explain(why);
    PreferenceDatabase reader;
    PrefMap rows;
    std::vector<PreferenceDatabase::Rejected> rejected;
    DbError e = reader.openReadOnly(file_, options_.db);
    if (!e) e = reader.readAll(rows, rejected);
    std::error_code ec;
    if (!e)
        loadRows(rows, rejected);
    else if (!fs::exists(file_, ec))
        loaded_ = true;  // nothing stored yet, so nothing is missing
    std::string line =
        "Preference store " + shown(file_) + " cannot be opened for saving (" + lastError_ + ")";
    if (!loaded_) line += " nor read (" + e.text + ")";
    if (options_.retries) line += "; this run keeps its changes in memory and saves them once it can";
    say(line);
}

// Reads the rows again as well, because another process may have changed them since. On failure
// the connection is closed, so writable() does not report a half-opened store.
bool PreferenceStore::reopen(DbError& e) {
    if (!lock_.held()) lock_.shared(std::chrono::milliseconds(0));
    PrefMap rows;
    std::vector<PreferenceDatabase::Rejected> rejected;
    e = db_.open(file_, options_.db);
    if (!e) e = db_.readAll(rows, rejected);
    if (e) {
        db_.close();
        return false;
    }
    loadRows(rows, rejected);
    return true;
}

// If the file holds dollars 500 and gold 3, and this run has set dollars to 300 and deleted gold
// without saving, the result has dollars 300 and no gold.
void PreferenceStore::loadRows(PrefMap rows, const std::vector<PreferenceDatabase::Rejected>& rejected) {
    // What this run wrote and has not saved yet stays on top of what the file holds.
    for (const std::string& key : dirty_) {
        if (auto it = values_.find(key); it != values_.end())
            rows.insert_or_assign(key, it->second);
        else
            rows.erase(key);
    }
    values_ = std::move(rows);
    loaded_ = true;
    for (const auto& bad : rejected)
        say("Preference \"" + bad.key + "\" in " + shown(file_) + " cannot be read (" + bad.why +
            "); it reads as absent");
}

// ---- reading -----------------------------------------------------------------------------------

const PrefValue* PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    // The pointer leads into values_, so it is good only until the key is deleted or loadRows()
    // replaces the map.
    return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const PrefValue* v = find(key);
    // get_if returns null for another type, so an absent key and a float under this key both give
    // the default; nothing is converted.
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const PrefValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

// ---- writing -----------------------------------------------------------------------------------

void PreferenceStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), PrefValue(int32_t{value}));
    written(key);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite would store NULL for it, and the table refuses NULL: every later save would fail.
        say("Preference \"" + std::string(key) + "\": NaN cannot be stored; it keeps its previous value");
        // Returning before written() keeps the key out of dirty_.
        return;
    }
    values_.insert_or_assign(std::string(key), PrefValue(value));
    written(key);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
    written(key);
}

void PreferenceStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // The key is marked even when memory has no value for it, so the next save also removes a row
    // that only the file holds.
    written(key);
}

void PreferenceStore::written(std::string_view key) {
    // A memory-only store never marks keys, so its destructor finds nothing to save.
    if (!persistent()) return;
    dirty_.emplace(key);
    if (!holding()) commit();
}

// ---- saving ------------------------------------------------------------------------------------

bool PreferenceStore::commit() {
    // The writer uses the same db_, so its save must end first; the keys of a failed one then join
    // this save.
    collectSave(true);
    if (dirty_.empty() || !persistent()) return true;
    if (!loaded_) {
        // Saving blind would write this run's defaults over values it never saw.
        saveFailed("its stored values could not be read, so this run does not overwrite them", dirty_);
        return false;
    }
    DbError e;
    if (!db_.writable() && !reopen(e)) {
        saveFailed(explain(e), dirty_);
        return false;
    }
    if ((e = db_.write(values_, dirty_))) {
        saveFailed(explain(e), dirty_);
        return false;
    }
    // Cleared only after the write succeeded; the failing paths above leave every key pending.
    dirty_.clear();
    saved();
    return true;
}

bool PreferenceStore::commitIfDue() {
    // Does not wait, so a frame is not held up by a save still under way.
    collectSave(false);
    if (writer_ && writer_->busy()) return true;  // these writes go into the next save, whole
    // Only this path keeps to the delay; commit() tries at once whenever it is called.
    if (failing_ && std::chrono::steady_clock::now() < retryAt_) return false;
    if (dirty_.empty()) return true;
    // Opening again after a failure reads the file into memory: that stays on this thread.
    if (!options_.background || !loaded_ || !db_.writable()) return commit();
    // The writer gets its own copy, so the game can change values_ meanwhile. Deleted keys have no
    // entry here but are still in the key set, which tells the writer to remove them.
    PrefMap snapshot;
    for (const std::string& key : dirty_)
        if (auto it = values_.find(key); it != values_.end()) snapshot.emplace(key, it->second);
    if (!writer_) writer_ = std::make_unique<PreferenceWriter>(db_);
    // Counted before the set is moved away, so that pendingCount() still includes these keys.
    inFlight_ = dirty_.size();
    writer_->save(std::move(snapshot), std::move(dirty_));
    // A moved-from set has no specified content, so it is emptied explicitly.
    dirty_.clear();
    return true;
}

void PreferenceStore::waitForSaves() {
    collectSave(true);
}

void PreferenceStore::collectSave(bool wait) {
    std::optional<PreferenceWriter::Result> result = writer_ ? writer_->collect(wait) : std::nullopt;
    // No result means there is no writer, no save to collect, or one still running when `wait` is
    // false.
    if (!result) return;
    inFlight_ = 0;
    if (!result->error) {
        saved();
        return;
    }
    saveFailed(explain(result->error), result->keys);
    // Back into the next save, with whatever values the keys hold by then.
    dirty_.merge(result->keys);
}

void PreferenceStore::saved() {
    // Tested before the flag is reset, so the line appears only on the first success after a
    // failure.
    if (failing_) say("Preferences saved to " + shown(file_) + " again");
    failing_ = false;
    lastError_.clear();
    // Forgetting the last line lets the same failure be logged again if it returns after a good
    // save.
    loggedFailure_.clear();
}

void PreferenceStore::saveFailed(const std::string& why, const KeySet& keys) {
    failing_ = true;
    lastError_ = why;
    retryAt_ = std::chrono::steady_clock::now() + options_.retryDelay;
    std::string line = "Could not save " + quotedKeys(keys) + " to " + shown(file_) + ": " + why;
    if (quitting_)
        line += "; the game is closing, so these changes are lost";
    else if (options_.retries)
        line += "; kept in memory for the next save";
    // Once per failure: a frame loop retrying the same save says nothing new.
    if (line == loggedFailure_) return;
    // The whole line is compared, so a new reason or another set of keys is logged even while
    // saves keep failing.
    loggedFailure_ = line;
    say(line);
}

}  // namespace vb
