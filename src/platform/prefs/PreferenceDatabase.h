#pragma once
// One SQLite connection to the store file and its prepared statements. Nothing here throws: every
// SQLite return code is checked, binds and resets included, and a failure comes back as a DbError.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vb {

struct DbError {
    int code = 0;  // SQLite's extended result code, 0 when all went well
    std::string text;
    bool damaged = false;  // the file is no usable store (as opposed to busy, full, read-only, out of memory)
    explicit operator bool() const { return code != 0; }
};

struct DbSettings {
    std::string vfs;         // empty: SQLite's default
    int busyTimeoutMs = 20;  // how long a save waits for another process's save
    int openBusyTimeoutMs = 2000;
    int quitBusyTimeoutMs = 5000;  // the last save of a run waits longer: nothing comes after it
};

using PrefMap = std::map<std::string, PrefValue, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

class PreferenceDatabase {
public:
    struct Rejected {
        std::string key;
        std::string why;
    };

    PreferenceDatabase() = default;
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // For reading and writing: WAL journal, synchronous FULL, the table, an integrity check.
    DbError open(const std::filesystem::path& file, const DbSettings& settings);
    // For reading only, when the store cannot be written (a read-only folder).
    DbError openReadOnly(const std::filesystem::path& file, const DbSettings& settings);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool writable() const { return db_ && !readOnly_; }
    void busyTimeout(int milliseconds);

    // Every row. Rows that break the value rules stay in the file and are reported, never truncated.
    DbError readAll(PrefMap& values, std::vector<Rejected>& rejected);
    // What can still be read from a damaged store: rows from both ends of the table up to the damage.
    // `stored` is how many rows the table says it has, or -1 when even that cannot be read.
    static PrefMap salvage(const std::filesystem::path& file, const DbSettings& settings, long& stored);
    // The current value of each of the keys in one transaction; a key without a value is deleted.
    // A failed transaction is rolled back; a connection that cannot roll back is closed.
    DbError write(const PrefMap& values, const KeySet& keys);

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    DbError openHandle(const std::string& name, int flags, const DbSettings& settings);
    DbError configure(const DbSettings& settings);
    DbError checkIntegrity();
    DbError exec(const char* sql, std::string* firstValue = nullptr, int* rows = nullptr);
    DbError prepare(Statement& statement, const char* sql);
    DbError probe();
    void readUntilDamage(const char* sql, PrefMap& out);
    DbError stepDone(sqlite3_stmt* statement);
    DbError writeKey(const PrefMap& values, const std::string& key);
    DbError rollBack(DbError cause);
    DbError error(int code) const;

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    Statement select_, upsert_, erase_, begin_, commit_, rollback_;
};

}  // namespace vb
