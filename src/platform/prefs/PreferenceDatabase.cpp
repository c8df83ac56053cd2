/*
 * Stores preferences in one SQLite table and copies them to and from a PrefMap. Opening for
 * writing sets up the journal, checks the file, creates the table and prepares the statements, in
 * that order; opening for reading prepares the select alone. Loading replaces the caller's map
 * only after a complete scan, and saving writes a set of keys in one transaction. Salvage uses a
 * connection of its own to collect what a damaged file still gives. Failures travel as a DbError
 * that tests true, and a failed open leaves no handle behind.
 */
#include "platform/prefs/PreferenceDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace vb {

namespace {

// The type column names what the value column holds, and the checks keep the two in step, so no
// other tool can leave a NULL, a 64-bit int or a blob where the game expects one of its three kinds.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS prefs (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
    value ANY NOT NULL,
    CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 'float' AND typeof(value) = 'real')
        OR (type = 'string' AND typeof(value) = 'text'))
) STRICT, WITHOUT ROWID)sql";

// The readers fetch key, type and value as columns 0, 1 and 2, so this order must stay.
constexpr const char* kSelect = "SELECT key, type, value FROM prefs";
// Type and value are replaced together, so a key can change from an int to a string without
// breaking the table's check.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

bool isDamage(int code) {
    // Extended codes keep the primary code in the low byte: 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// These are the failures for which the operating system's own error text is worth adding.
bool isOsFailure(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

// Percent-encodes a path for a file: URI, so no character of it can read as a URI parameter.
std::string fileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Read as unsigned, so bytes above 127 are valid for isalnum and give a table index of 15 at
    // most. A question mark, byte 0x3F, becomes %3F.
    for (unsigned char c : file.string()) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    // With immutable set, SQLite reads without locks and ignores any WAL file.
    return uri + "?immutable=1";
}

// Text of a column; false with no text when it is NULL, an error when SQLite ran out of memory.
int columnText(sqlite3_stmt* s, int column, std::string& out, bool& isNull) {
    const unsigned char* text = sqlite3_column_text(s, column);
    isNull = false;
    if (!text) {
        if (sqlite3_column_type(s, column) == SQLITE_NULL) {
            isNull = true;
            return SQLITE_OK;
        }
        return SQLITE_NOMEM;
    }
    // The length comes from SQLite rather than from a terminator, so text with a zero byte inside
    // stays whole.
    out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, column)));
    return SQLITE_OK;
}

// The value of a row, or why it cannot be one of the game's values.
std::string readValue(sqlite3_stmt* s, const std::string& type, PrefValue& out, int& code) {
    int kind = sqlite3_column_type(s, 2);
    // There are two ways to fail: a returned text rejects this one row, while code reports that
    // SQLite itself failed. Callers must look at both.
    code = SQLITE_OK;
    if (type == "int") {
        if (kind != SQLITE_INTEGER) return "an int row without an integer";
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return "int " + std::to_string(v) + " is outside the 32-bit range";
        out = static_cast<int32_t>(v);
        return {};
    }
    if (type == "float") {
        if (kind != SQLITE_FLOAT) return "a float row without a real number";
        double v = sqlite3_column_double(s, 2);
        // Infinity passes, as a float can hold it; NaN and finite values such as 1e39 are
        // rejected.
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX))
            return "float " + std::to_string(v) + " is outside the 32-bit range";
        out = static_cast<float>(v);
        return {};
    }
    if (type == "string") {
        if (kind != SQLITE_TEXT) return "a string row without text";
        std::string text;
        bool isNull = false;
        code = columnText(s, 2, text, isNull);
        out = std::move(text);
        return {};
    }
    return "unknown type \"" + type + "\"";
}

// Binds the type name to ?2 and the value to ?3.
int bindValue(sqlite3_stmt* s, const PrefValue& v) {
    // The type names are static strings, so SQLite need not copy them.
    int rc = sqlite3_bind_text(s, 2, prefTypeName(v), -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) return rc;
    if (const int32_t* i = std::get_if<int32_t>(&v)) return sqlite3_bind_int64(s, 3, *i);
    // Widening a float to a double is exact, so the cast in readValue gives the same float back.
    if (const float* f = std::get_if<float>(&v)) return sqlite3_bind_double(s, 3, *f);
    const std::string& text = std::get<std::string>(v);
    // SQLite takes its own copy, so the binding does not depend on how long the map's string
    // lives.
    return sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void PreferenceDatabase::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceDatabase::~PreferenceDatabase() {
    close();
}

DbError PreferenceDatabase::error(int code) const {
    DbError e;
    // An error built here must not carry the code for success.
    e.code = code == SQLITE_OK ? SQLITE_ERROR : code;
    // The handle's message describes its latest failure, so it is used only when that has the same
    // code; otherwise the general text for the code is taken.
    e.text = db_ && sqlite3_extended_errcode(db_) == code ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    int os = db_ ? sqlite3_system_errno(db_) : 0;
    if (os != 0 && isOsFailure(code)) e.text += std::string(" (") + std::strerror(os) + ")";
    e.damaged = isDamage(code);
    return e;
}

void PreferenceDatabase::busyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void PreferenceDatabase::close() {
    // Statements go first, because sqlite3_close_v2 keeps a connection alive until its last
    // statement is finalized.
    for (Statement* s : {&select_, &upsert_, &erase_, &begin_, &commit_, &rollback_}) s->reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

DbError PreferenceDatabase::openHandle(const std::string& name, int flags, const DbSettings& settings) {
    // Lets a second attempt reuse this object without leaking the first handle.
    close();
    const char* vfs = settings.vfs.empty() ? nullptr : settings.vfs.c_str();
    // SQLite can return a handle even when opening fails; it supplies the message and must still
    // be closed. NOMUTEX means the connection must not be used by two threads at once.
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, vfs);
    if (db_) sqlite3_extended_result_codes(db_, 1);
    if (rc != SQLITE_OK) {
        // The error is built before close, which drops the handle the message comes from.
        DbError e = error(rc);
        close();
        return e;
    }
    if ((rc = sqlite3_busy_timeout(db_, settings.openBusyTimeoutMs)) != SQLITE_OK) {
        DbError e = error(rc);
        close();
        return e;
    }
    return {};
}

DbError PreferenceDatabase::open(const std::filesystem::path& file, const DbSettings& settings) {
    std::error_code ec;
    // A missing file is fine and gets created; a folder or other special file is reported as
    // damaged.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        return {SQLITE_CANTOPEN, "it is not a regular file", true};
    readOnly_ = false;
    if (DbError e = openHandle(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, settings)) return e;
    if (DbError e = configure(settings)) {
        close();
        return e;
    }
    return {};
}

DbError PreferenceDatabase::configure(const DbSettings& settings) {
    // SQLite may quietly open a write-protected file for reading when asked for both, so success
    // alone does not prove it can be written.
    if (sqlite3_db_readonly(db_, "main") == 1) return {SQLITE_READONLY, "the store file is read-only", false};
    std::string mode;
    if (DbError e = exec("PRAGMA journal_mode = WAL", &mode)) return e;
    if (mode != "wal") return {SQLITE_CANTOPEN, "the WAL journal cannot be used (" + mode + ")", false};
    // In WAL mode this syncs the log at each commit, so a finished save survives a power cut.
    if (DbError e = exec("PRAGMA synchronous = FULL")) return e;
    // Comes before the schema, so no table is created in a file that fails the check.
    if (DbError e = checkIntegrity()) return e;
    if (DbError e = exec(kSchema)) return e;
    // Preparing also tests the table's shape, since IF NOT EXISTS accepts any existing table
    // called prefs. BEGIN IMMEDIATE takes the write lock at the start, so a busy store fails there
    // and not halfway through the keys.
    for (auto [statement, sql] : {std::pair{&select_, kSelect},
                                  {&upsert_, kUpsert},
                                  {&erase_, kDelete},
                                  {&begin_, "BEGIN IMMEDIATE"},
                                  {&commit_, "COMMIT"},
                                  {&rollback_, "ROLLBACK"}}) {
        if (DbError e = prepare(*statement, sql)) {
            // A table of that name that our statements do not fit is somebody else's file.
            if ((e.code & 0xff) == SQLITE_ERROR) e.damaged = true;
            return e;
        }
    }
    // Opening waits for locks with its own timeout; from here on the one for normal work applies.
    int rc = sqlite3_busy_timeout(db_, settings.busyTimeoutMs);
    return rc == SQLITE_OK ? DbError{} : error(rc);
}

DbError PreferenceDatabase::checkIntegrity() {
    std::string first;
    int rows = 0;
    if (DbError e = exec("PRAGMA integrity_check", &first, &rows)) return e;
    // A sound file gives exactly one row, "ok"; otherwise the first row describes the first
    // problem.
    if (rows == 1 && first == "ok") return {};
    return {SQLITE_CORRUPT, "integrity check: " + first, true};
}

DbError PreferenceDatabase::openReadOnly(const std::filesystem::path& file, const DbSettings& settings) {
    readOnly_ = true;
    DbError e = openHandle(file.string(), SQLITE_OPEN_READONLY, settings);
    if (!e) e = probe();
    std::error_code ec;
    // A leftover WAL may hold commits that the immutable retry below would miss, so its presence
    // rules the retry out.
    bool walExists = std::filesystem::exists(file.string() + "-wal", ec);
    // A WAL store in a folder we cannot write can still be read whole when it has no WAL left over.
    if (e && !e.damaged && !walExists) {
        e = openHandle(fileUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, settings);
        if (!e) e = probe();
    }
    if (e) close();
    return e;
}

DbError PreferenceDatabase::probe() {
    if (DbError e = prepare(select_, kSelect)) return e;
    // Opening a handle hardly touches the file, so one step makes sure rows can be read. An empty
    // table counts as success, and the statement stays ready for readAll.
    int rc = sqlite3_step(select_.get());
    DbError e = rc == SQLITE_ROW || rc == SQLITE_DONE ? DbError{} : error(rc);
    sqlite3_reset(select_.get());
    return e;
}

DbError PreferenceDatabase::exec(const char* sql, std::string* firstValue, int* rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    // Takes ownership at once, so each return below finalizes the statement.
    Statement statement(raw);
    if (rc != SQLITE_OK) return error(rc);
    int count = 0;
    // Runs to the end even when the caller wants one value, because later rows can still fail and
    // are part of the count.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (count++ == 0 && firstValue) {
            bool isNull = false;
            if (int text = columnText(raw, 0, *firstValue, isNull); text != SQLITE_OK) return error(text);
        }
    }
    if (rc != SQLITE_DONE) return error(rc);
    if (rows) *rows = count;
    return {};
}

DbError PreferenceDatabase::prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Finalizes the previous statement; after a failed prepare it is left holding null.
    statement.reset(raw);
    return rc == SQLITE_OK ? DbError{} : error(rc);
}

DbError PreferenceDatabase::stepDone(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // A returned row counts as a failure too, so this suits only statements without results. The
    // error is taken before the reset, while the handle still describes it.
    DbError e = rc == SQLITE_DONE ? DbError{} : error(rc);
    int reset = sqlite3_reset(statement);
    if (!e && reset != SQLITE_OK) e = error(reset);
    // Stops a later use of the statement from picking up this key or value.
    sqlite3_clear_bindings(statement);
    return e;
}

DbError PreferenceDatabase::readAll(PrefMap& values, std::vector<Rejected>& rejected) {
    if (!select_) return {SQLITE_MISUSE, "the store is not open", false};
    sqlite3_stmt* s = select_.get();
    // Rows gather in local containers, so a scan that fails halfway leaves the caller's values as
    // they were.
    PrefMap read;
    std::vector<Rejected> bad;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key, type;
        bool keyNull = false, typeNull = false;
        int code = columnText(s, 0, key, keyNull);
        if (code == SQLITE_OK) code = columnText(s, 1, type, typeNull);
        PrefValue value;
        std::string why = code == SQLITE_OK ? readValue(s, type, value, code) : std::string();
        // A failure of SQLite ends the whole load, while a row with an unusable value is only
        // listed as rejected.
        if (code != SQLITE_OK) {
            sqlite3_reset(s);
            return error(code);
        }
        if (keyNull) continue;  // the table does not allow it; nothing to name it by
        if (why.empty())
            read.insert_or_assign(std::move(key), std::move(value));
        else
            bad.push_back({std::move(key), std::move(why)});
    }
    DbError e = rc == SQLITE_DONE ? DbError{} : error(rc);
    sqlite3_reset(s);
    if (e) return e;
    values = std::move(read);
    rejected = std::move(bad);
    return {};
}

PrefMap PreferenceDatabase::salvage(const std::filesystem::path& file, const DbSettings& settings,
                                    long& stored) {
    PrefMap rows;
    // Stays -1 when the file cannot be opened or the rows cannot be counted, which tells the
    // caller the total is unknown.
    stored = -1;
    PreferenceDatabase reader;
    if (reader.openReadOnly(file, settings)) return rows;
    // A damaged page stops a scan; the table is ordered by key, so reading from each end keeps all
    // the rows on either side of it.
    reader.readUntilDamage("SELECT key, type, value FROM prefs ORDER BY key", rows);
    // With rows a to e and damage at c, the first scan gives a and b, and this one e and d.
    // Without damage it stops at its first row, which is already in the map.
    reader.readUntilDamage("SELECT key, type, value FROM prefs ORDER BY key DESC", rows);
    std::string count;
    if (!reader.exec("SELECT count(*) FROM prefs", &count) && !count.empty()) stored = std::stol(count);
    return rows;
}

void PreferenceDatabase::readUntilDamage(const char* sql, PrefMap& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) return;
    Statement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string key, type;
        bool keyNull = false, typeNull = false;
        if (columnText(raw, 0, key, keyNull) != SQLITE_OK || columnText(raw, 1, type, typeNull) != SQLITE_OK)
            return;
        PrefValue value;
        int code = SQLITE_OK;
        // A row with an unusable value is passed over and the scan goes on. emplace does not
        // replace an existing key, so its refusal marks a row the other scan already read.
        if (!keyNull && readValue(raw, type, value, code).empty() && code == SQLITE_OK &&
            !out.emplace(std::move(key), std::move(value)).second)
            return;  // the scans have met
    }
}

DbError PreferenceDatabase::writeKey(const PrefMap& values, const std::string& key) {
    auto it = values.find(key);
    // A key listed for saving but absent from the map has been deleted, so its row is erased.
    sqlite3_stmt* s = it == values.end() ? erase_.get() : upsert_.get();
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && it != values.end()) rc = bindValue(s, it->second);
    if (rc != SQLITE_OK) {
        // An unchecked failed bind would leave NULL in place of the value.
        DbError e = error(rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return e;
    }
    return stepDone(s);
}

DbError PreferenceDatabase::write(const PrefMap& values, const KeySet& keys) {
    if (!writable()) return {SQLITE_READONLY, "the store is open for reading only", false};
    // One transaction covers all keys, so a failure at any of them leaves the stored values as
    // they were before the call.
    if (DbError e = stepDone(begin_.get())) return rollBack(e);
    for (const std::string& key : keys)
        if (DbError e = writeKey(values, key)) return rollBack(e);
    if (DbError e = stepDone(commit_.get())) return rollBack(e);
    return {};
}

DbError PreferenceDatabase::rollBack(DbError cause) {
    // Autocommit is off only inside a transaction. A failed BEGIN never started one, and SQLite
    // ends some itself after errors such as a full disk; a ROLLBACK would then fail.
    if (db_ && !sqlite3_get_autocommit(db_)) stepDone(rollback_.get());
    // A transaction that will not roll back must not hold the write lock: start over with a new
    // connection on the next save.
    if (db_ && !sqlite3_get_autocommit(db_)) close();
    // The caller gets the failure that started this, not the outcome of the rollback.
    return cause;
}

}  // namespace vb
