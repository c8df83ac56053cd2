/*
 * Lets tests check a store from outside. TempDir owns a folder, options() points a store at it and
 * collects its log in Lines, and readRaw() opens the database file with SQLite directly.
 * runChild() runs code in a forked process and brings back what it sent through a pipe.
 */
#pragma once
// Helpers for the store's tests: temporary folders, a raw look at the store file, captured lines and
// child processes.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace vb::testkit {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velbrook-prefs-XXXXXX").string();
        // mkdtemp() replaces the six X characters in place, so pattern holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights come back first, since a folder that a test made read-only could not be
        // emptied.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Lines a store says, kept for the test to look at.
struct Lines {
    std::vector<std::string> all;
    // The function keeps a pointer to this object, which must therefore stay in place and outlive
    // the store that logs to it.
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view line) { all.emplace_back(line); };
    }
    bool has(std::string_view fragment) const {
        for (const auto& l : all)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    int count(std::string_view fragment) const {
        int n = 0;
        for (const auto& l : all) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

inline PreferenceStore::Options options(const std::filesystem::path& dir, Lines& lines) {
    PreferenceStore::Options o;
    o.dir = dir;
    o.log = lines.sink();
    return o;
}

// What the file holds, read past the store: "type:value" per key, plus the integrity verdict.
struct RawStore {
    std::string integrity;
    std::map<std::string, std::string> rows;
    // Stays -1 when the query cannot run, so a missing table is not mistaken for zero nulls.
    int nulls = -1;
};

inline RawStore readRaw(const std::filesystem::path& dir) {
    RawStore out;
    sqlite3* db = nullptr;
    std::string file = (dir / PreferenceStore::kFileName).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out.integrity = "cannot open";
        // SQLite usually gives out a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return out;
    }
    auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
    };
    auto text = [](sqlite3_stmt* s, int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        // The byte count keeps text with embedded zero bytes whole.
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, i))
                 : std::string("NULL");
    };
    // A sound database gives the single row ok; several problems come as several rows, joined
    // here.
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { out.integrity += text(s, 0); });
    each("SELECT key, type, value FROM prefs",
         [&](sqlite3_stmt* s) { out.rows[text(s, 0)] = text(s, 1) + ":" + text(s, 2); });
    each("SELECT count(*) FROM prefs WHERE value IS NULL OR type IS NULL",
         [&](sqlite3_stmt* s) { out.nulls = sqlite3_column_int(s, 0); });
    sqlite3_close(db);
    return out;
}

// Runs body in a child process and returns what it wrote to its pipe, and its exit status.
struct ChildResult {
    std::string output;
    int status = -1;
};

inline ChildResult runChild(const std::function<int(int fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int code = 99;
        try {
            code = body(fds[1]);
        } catch (...) {
        }
        // Skips the exit handlers and stdio buffers copied from the parent, which would otherwise
        // run or be flushed twice.
        _exit(code);
    }
    // Without this the loop below would never end: read() reports the end only once no write end
    // is open.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading, because a child with more output than the pipe holds would
    // block and never exit.
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write() may take only part of the text, so each round goes on from done.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace vb::testkit
