// Fault tests in the manner of SQLite's own: a VFS that fails or "loses power" at each I/O operation
// of a purchase in turn, and an allocator that runs out of memory at each allocation in turn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <random>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/testkit/PrefsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// ---- a VFS over the default one that injects faults and keeps what a power cut could undo --------

enum class Fault { None, Count, IoErrorOnce, IoErrorForGood, DiskFull, Crash };
// How losePower() treats writes that no sync covered: Kept leaves them in the file, Dropped takes
// them back, and Garbled overwrites the written ranges with noise.
enum class Loss { Kept, Dropped, Garbled };

// SQLite reaches a file through open(), which hands it methods_. Reads, writes, truncations, syncs
// and deletes first ask fault() whether they may go ahead. Writes and truncations that may are
// recorded by remember() before the real VFS carries them out, and a sync discards the records of
// its file. There is a single instance, so arm() affects all files opened through it.
class FaultVfs {
public:
    static FaultVfs& get() {
        static FaultVfs vfs;
        // Registered with 0, so it does not become the default VFS: only a connection that asks
        // for kName gets faults. The lookup makes repeated calls harmless.
        if (!sqlite3_vfs_find(kName)) sqlite3_vfs_register(&vfs.vfs_, 0);
        return vfs;
    }
    static constexpr const char* kName = "velbrook-fault";

    // Counting restarts here, so target 0 is the first operation after this call. The undo records
    // stay, and writes made before arming can still be lost unless they were synced or forget()
    // was called.
    void arm(Fault fault, int target) {
        fault_ = fault;
        target_ = target;
        ops_ = 0;
        crashed_ = injected_ = false;
    }
    // ops() and injected() keep their values for the caller. Undo records are still collected
    // while no fault is armed.
    void disarm() { fault_ = Fault::None; }
    void forget() { unsynced_.clear(); }
    int ops() const { return ops_; }
    bool injected() const { return injected_; }

    // What a power cut does to the writes no sync has made durable.
    void losePower(Loss loss, uint32_t seed) {
        // A fixed seed gives the same noise on each run, so a failing operation number can be
        // reproduced.
        std::mt19937 random(seed);
        for (auto& [name, undo] : unsynced_) {
            // Opened with plain POSIX calls, so the repair work is neither counted nor recorded. A
            // file that is no longer there is skipped.
            int fd = ::open(name.c_str(), O_RDWR);
            if (fd < 0) continue;
            if (loss == Loss::Dropped) {
                // Newest first, because each record describes the file as it was just before its
                // own write. Say 50 bytes at 80 grew a file from 100 to 130, then 10 bytes at 120
                // were replaced: the bytes at 120 go back first, then the 20 old bytes at 80, and
                // the file is cut to 100.
                for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                    if (!it->old.empty() && pwrite(fd, it->old.data(), it->old.size(), it->offset) < 0) break;
                    if (ftruncate(fd, it->sizeBefore) != 0) break;
                }
            } else if (loss == Loss::Garbled) {
                for (const Undo& u : undo) {
                    // Covers the whole written range, including any part that lay past the old end
                    // of the file. A truncation has length 0, so it gets no noise and stays in
                    // effect.
                    std::string noise(static_cast<size_t>(u.length), '\0');
                    for (char& c : noise) c = static_cast<char>(random());
                    if (pwrite(fd, noise.data(), noise.size(), u.offset) < 0) break;
                }
            }
            ::close(fd);
        }
        unsynced_.clear();
    }

private:
    // One write or truncation that can be undone. `length` is what was written, 0 for a
    // truncation, while `old` holds just the bytes that existed before. Appending 4096 bytes to a
    // 4096-byte file gives offset 4096, length 4096 and an empty `old`.
    struct Undo {
        sqlite3_int64 sizeBefore, offset, length;
        std::string old;
    };
    // SQLite allocates szOsFile bytes and sees them as a sqlite3_file, so `base` must stay the
    // first member. The real VFS's own file object lies directly behind this struct, where real()
    // finds it. `name` is borrowed from SQLite, which keeps it valid until the file is closed, and
    // is null for a temporary file.
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        const char* name;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    FaultVfs() {
        // Taken before this VFS is registered, so it is the platform's default and calls cannot
        // loop back here.
        real_ = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 2;
        // Room for this header and for the real file object behind it; with less, the real VFS
        // would write past the allocation.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = kName;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::open;
        // A failed delete leaves both the file and its undo records in place. A delete that goes
        // through counts as durable at once: its records are dropped, and losePower() does not
        // bring the file back.
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            FaultVfs& self = of(v);
            if (int rc = self.fault(SQLITE_IOERR_DELETE, true)) return rc;
            self.unsynced_.erase(name);
            return self.real_->xDelete(self.real_, name, syncDir);
        };
        // This and the forwards below pass real_ instead of v, because the real VFS expects its
        // own structure and pAppData. None of them is counted or made to fail.
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* out) {
            return of(v).real_->xAccess(of(v).real_, n, f, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return of(v).real_->xFullPathname(of(v).real_, n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* n) { return of(v).real_->xDlOpen(of(v).real_, n); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { of(v).real_->xDlError(of(v).real_, n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) {
            return of(v).real_->xDlSym(of(v).real_, h, s);
        };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { of(v).real_->xDlClose(of(v).real_, h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return of(v).real_->xRandomness(of(v).real_, n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return of(v).real_->xSleep(of(v).real_, us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) {
            return of(v).real_->xCurrentTime(of(v).real_, t);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return of(v).real_->xGetLastError(of(v).real_, n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return of(v).real_->xCurrentTimeInt64(of(v).real_, t);
        };
        methods_ = makeMethods();
    }

    static FaultVfs& of(sqlite3_vfs* v) { return *static_cast<FaultVfs*>(v->pAppData); }
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static const sqlite3_io_methods& real(sqlite3_file* f) { return *of(f).real()->pMethods; }

    // SQLITE_OK lets the operation through; anything else is returned in its place.
    int fault(int ioError, bool changesDisk) {
        if (fault_ == Fault::None) return SQLITE_OK;
        int n = ops_++;
        int rc = SQLITE_OK;
        switch (fault_) {
            case Fault::None:
            case Fault::Count:
                break;
            case Fault::IoErrorOnce:
                rc = n == target_ ? ioError : SQLITE_OK;
                break;
            case Fault::IoErrorForGood:
                rc = n >= target_ ? ioError : SQLITE_OK;
                break;
            case Fault::DiskFull:
                rc = n >= target_ && changesDisk ? SQLITE_FULL : SQLITE_OK;
                break;
            case Fault::Crash:
                // Latched even when the target is a read, which itself succeeds; the next
                // operation that changes the disk is then the first to fail.
                crashed_ = crashed_ || n >= target_;
                // Once the power is gone nothing more reaches the disk.
                rc = crashed_ && changesDisk ? ioError : SQLITE_OK;
                break;
        }
        injected_ = injected_ || rc != SQLITE_OK;
        return rc;
    }

    // Keeps what [offset, end) held before a write or a truncation changes it.
    void remember(File& f, sqlite3_int64 offset, sqlite3_int64 length, sqlite3_int64 sizeBefore,
                  sqlite3_int64 end) {
        // A temporary file has no name by which losePower() could reopen it.
        if (!f.name) return;
        Undo u{sizeBefore, offset, length, {}};
        // Only bytes inside the old file can be saved. For a write of 50 at 80 into a 100-byte
        // file, `end` drops from 130 to 100 and 20 bytes are kept.
        end = std::min(end, sizeBefore);
        if (end > offset) {
            u.old.resize(static_cast<size_t>(end - offset));
            // Read through the real methods, so that this extra read does not shift the operation
            // numbers.
            real(&f.base).xRead(f.real(), u.old.data(), static_cast<int>(u.old.size()), offset);
        }
        unsynced_[f.name].push_back(std::move(u));
    }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultVfs& self = of(v);
        File& f = of(file);
        f.owner = &self;
        f.name = name;
        // Cleared first, so that a real xOpen that fails early does not leave a stray pointer for
        // the test below to read.
        f.real()->pMethods = nullptr;
        int rc = self.real_->xOpen(self.real_, name, f.real(), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so this mirrors
        // what the real VFS decided. Opening is not counted as an operation.
        f.base.pMethods = f.real()->pMethods ? &self.methods_ : nullptr;
        return rc;
    }

    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 2;  // no memory-mapped I/O: every read and write goes through here
        m.xClose = [](sqlite3_file* f) { return real(f).xClose(of(f).real()); };
        m.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
            if (int rc = of(f).owner->fault(SQLITE_IOERR_READ, false)) return rc;
            return real(f).xRead(of(f).real(), out, amount, offset);
        };
        m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            File& file = of(f);
            // The fault comes before everything else: a refused write changes nothing and leaves
            // no undo record. One that is let through must be remembered before the real write
            // replaces the old bytes.
            if (int rc = file.owner->fault(SQLITE_IOERR_WRITE, true)) return rc;
            sqlite3_int64 size = 0;
            real(f).xFileSize(file.real(), &size);
            file.owner->remember(file, offset, amount, size, offset + amount);
            return real(f).xWrite(file.real(), data, amount, offset);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File& file = of(f);
            if (int rc = file.owner->fault(SQLITE_IOERR_TRUNCATE, true)) return rc;
            sqlite3_int64 before = 0;
            real(f).xFileSize(file.real(), &before);
            // Only a shrink loses data. Cutting 8192 bytes to 4096 stores the last 4096 bytes with
            // length 0, and undoing it writes them back at 4096.
            if (size < before) file.owner->remember(file, size, 0, before, before);
            return real(f).xTruncate(file.real(), size);
        };
        m.xSync = [](sqlite3_file* f, int) {
            File& file = of(f);
            // After a failed sync the records stay, so the writes before it can still be lost.
            if (int rc = file.owner->fault(SQLITE_IOERR_FSYNC, true)) return rc;
            // Durable from here on, as far as the simulated disk goes; the real fsync only costs time.
            if (file.name) file.owner->unsynced_.erase(file.name);
            return SQLITE_OK;
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f).xFileSize(of(f).real(), size);
        };
        m.xLock = [](sqlite3_file* f, int level) { return real(f).xLock(of(f).real(), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return real(f).xUnlock(of(f).real(), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f).xCheckReservedLock(of(f).real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f).xFileControl(of(f).real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f).xSectorSize(of(f).real()); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f).xDeviceCharacteristics(of(f).real());
        };
        // The WAL index goes through these shared memory calls straight to the real VFS, so it is
        // neither counted nor undone by losePower().
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f).xShmMap(of(f).real(), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f).xShmLock(of(f).real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { real(f).xShmBarrier(of(f).real()); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return real(f).xShmUnmap(of(f).real(), deleteFlag);
        };
        return m;
    }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};
    Fault fault_ = Fault::None;
    int target_ = 0, ops_ = 0;
    bool crashed_ = false, injected_ = false;
    // Keyed by file name, oldest change first. The records outlive the open file, which lets
    // losePower() run after the store has been closed.
    std::map<std::string, std::vector<Undo>> unsynced_;
};

// ---- the game action under test: a weapon purchase --------------------------------------------

using Rows = std::map<std::string, std::string>;
const Rows kBefore = {{"dollars", "int:500"}, {"selectedWeapon", "int:1"}};
// All four rows differ from kBefore, two by value and two by being absent there, so a partly saved
// purchase equals neither map.
const Rows kAfter = {{"Rifle", "int:1"},
                     {"Rifle_Status", "string:Purchased"},
                     {"dollars", "int:300"},
                     {"selectedWeapon", "int:2"}};

// These values have to be in the file on return: the callers then hold writes and arm a fault, and
// kBefore is one of the accepted results.
void storeBefore(PreferenceStore& store) {
    PreferenceStore::Batch batch(store);
    store.setInt("dollars", 500);
    store.setInt("selectedWeapon", 1);
}

// Four separate sets without a batch. The callers hold writes first, so that the commit() that
// follows has all four to save together.
void buyRifle(PreferenceStore& store) {
    store.setInt("dollars", 300);
    store.setInt("Rifle", 1);
    store.setString("Rifle_Status", "Purchased");
    store.setInt("selectedWeapon", 2);
}

// The shim without an armed fault only skips the real fsync, which keeps long runs quick.
PreferenceStore::Options faultOptions(const TempDir& dir, Lines& lines) {
    FaultVfs::get();
    PreferenceStore::Options o = options(dir.path(), lines);
    o.db.vfs = FaultVfs::kName;
    return o;
}

struct Outcome {
    bool saved = false;  // a commit reported success before the fault
    int ops = 0;
    bool injected = false;
};

// The purchase is one frame's save; closing the store (its checkpoint) is part of the run as well.
Outcome purchase(const TempDir& dir, Fault fault, int target, bool retry) {
    FaultVfs& vfs = FaultVfs::get();
    // Drops records left by an earlier run, whose files this run's power cut must not touch.
    vfs.forget();
    Lines lines;
    Outcome out;
    {
        PreferenceStore store(faultOptions(dir, lines));
        storeBefore(store);
        store.holdWritesWhile([] { return true; });
        buyRifle(store);
        // Armed only now, so operation 0 belongs to the commit and not to opening the store or
        // saving the first values.
        vfs.arm(fault, target);
        out.saved = store.commit();
        if (!out.saved && retry) out.saved = store.commit();
    }
    // Read after the store's scope has ended, so the operations of closing it are included.
    out.ops = vfs.ops();
    out.injected = vfs.injected();
    vfs.disarm();
    return out;
}

// Reopens through options() instead of faultOptions(), so the store first does its own recovery;
// the raw rows are read only after it has closed again.
void expectWholeOrNothing(const TempDir& dir, bool mustBeWhole) {
    Lines lines;
    { PreferenceStore reopened(options(dir.path(), lines)); }
    // The streamed front() is evaluated only if the check fails, so an empty list of lines does no
    // harm here.
    EXPECT_FALSE(lines.has("damaged")) << lines.all.front();
    RawStore raw = readRaw(dir.path());
    EXPECT_EQ(raw.integrity, "ok");
    EXPECT_EQ(raw.nulls, 0);
    if (mustBeWhole)
        EXPECT_EQ(raw.rows, kAfter);
    else
        EXPECT_TRUE(raw.rows == kAfter || raw.rows == kBefore) << raw.rows.size() << " rows";
}

// A run without failures that measures how many operations there are to fail. The lower bound
// catches a shim that SQLite bypasses: a total of 0 would leave the test's loops with nothing to
// do.
int countOps() {
    TempDir dir;
    Outcome counted = purchase(dir, Fault::Count, 0, false);
    EXPECT_TRUE(counted.saved);
    EXPECT_GT(counted.ops, 5);
    return counted.ops;
}

// ---- an allocator that fails at a chosen allocation ---------------------------------------------

class FailingMalloc {
public:
    // SQLite accepts a new allocator only while it is shut down, so no connection may be open when
    // this object is made or destroyed. Only xMalloc and xRealloc are replaced; freeing and the
    // size functions remain the real ones. The members are static because the callbacks are plain
    // function pointers without a context argument.
    FailingMalloc() {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_GETMALLOC, &real_);
        sqlite3_mem_methods m = real_;
        m.xMalloc = [](int n) { return failNow() ? nullptr : real_.xMalloc(n); };
        m.xRealloc = [](void* p, int n) { return failNow() ? nullptr : real_.xRealloc(p, n); };
        sqlite3_config(SQLITE_CONFIG_MALLOC, &m);
        sqlite3_initialize();
    }
    ~FailingMalloc() {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &real_);
        sqlite3_initialize();
    }
    // Fails allocation number n from now, and with forGood every one after it.
    static void arm(int n, bool forGood) {
        countdown_ = n;
        forGood_ = forGood;
        fired_ = false;
    }
    static void disarm() { countdown_ = -1; }
    static bool fired() { return fired_; }

private:
    // A negative countdown means disarmed. Armed with 2, two calls pass while it goes 2, 1, 0, and
    // the third fails. It then turns to -1 for a single failure, or stays at 0 so that later calls
    // fail too.
    static bool failNow() {
        if (countdown_ < 0) return false;
        if (countdown_ > 0) {
            --countdown_;
            return false;
        }
        fired_ = true;
        if (!forGood_) countdown_ = -1;
        return true;
    }
    static inline sqlite3_mem_methods real_{};
    static inline int countdown_ = -1;
    static inline bool forGood_ = false;
    static inline bool fired_ = false;
};

// No transaction is left holding the write lock: another connection can start one at once.
bool writeLockIsFree(const TempDir& dir) {
    sqlite3* other = nullptr;
    std::string file = (dir / PreferenceStore::kFileName).string();
    // BEGIN IMMEDIATE asks for the write lock at once, where a plain BEGIN would wait for the
    // first write. No busy timeout is set on this connection, so a held lock shows as an error
    // straight away.
    bool ok = sqlite3_open(file.c_str(), &other) == SQLITE_OK &&
              sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Also needed after a failed open, which can still hand back a handle.
    sqlite3_close(other);
    return ok;
}

}  // namespace

TEST(PreferenceFaults, APurchaseIsWholeOrAbsentAfterAFaultAtAnyIoOperation) {
    const int total = countOps();
    struct Case {
        const char* name;
        Fault fault;
        Loss loss;
    };
    const Case cases[] = {
        {"I/O error once", Fault::IoErrorOnce, Loss::Kept},
        {"I/O error for good", Fault::IoErrorForGood, Loss::Kept},
        {"disk full", Fault::DiskFull, Loss::Kept},
        {"crash, unsynced writes kept", Fault::Crash, Loss::Kept},
        {"crash, unsynced writes dropped", Fault::Crash, Loss::Dropped},
        {"crash, unsynced writes garbled", Fault::Crash, Loss::Garbled},
    };
    for (const Case& c : cases) {
        for (int target = 0; target < total; ++target) {
            SCOPED_TRACE(std::string(c.name) + " at operation " + std::to_string(target) + " of " +
                         std::to_string(total));
            TempDir dir;
            // A failure once is retried by the next save, which must then land it whole.
            bool retry = c.fault == Fault::IoErrorOnce;
            Outcome out = purchase(dir, c.fault, target, retry);
            // Each target lies below the counted total, so a run in which nothing failed means it
            // took a different path from the counting run.
            EXPECT_TRUE(out.injected);
            // The store is closed by now, so the cut hits whatever the whole run, closing
            // included, left unsynced.
            if (c.fault == Fault::Crash) FaultVfs::get().losePower(c.loss, static_cast<uint32_t>(target));
            // A save that reported success survives a crash after it.
            expectWholeOrNothing(dir, retry || out.saved);
            if (HasFailure()) return;
        }
    }
}

TEST(PreferenceFaults, RunningOutOfMemoryAtAnyAllocationLeavesNoNullAndNoOpenTransaction) {
    FailingMalloc failing;
    for (bool forGood : {false, true}) {
        bool reachedTheEnd = false;
        // Moves the failure one allocation further each round until a commit finishes without
        // reaching it, at which point all its allocations have been tried. The limit of 5000 only
        // stops a runaway loop, and the check after the loop reports it.
        for (int n = 0; n < 5000 && !reachedTheEnd; ++n) {
            SCOPED_TRACE(
                (forGood ? "out of memory for good from allocation " : "one failed allocation, number ") +
                std::to_string(n));
            TempDir dir;
            Lines lines;
            {
                PreferenceStore store(faultOptions(dir, lines));
                storeBefore(store);
                store.holdWritesWhile([] { return true; });
                buyRifle(store);
                FailingMalloc::arm(n, forGood);
                bool saved = store.commit();
                // Before the checks below, which allocate through SQLite themselves and would
                // otherwise fail or set fired().
                FailingMalloc::disarm();
                reachedTheEnd = !FailingMalloc::fired();
                // Checked while the store is still open, since closing its connection would
                // release a leftover lock and hide it.
                EXPECT_TRUE(writeLockIsFree(dir));
                if (!saved) {
                    EXPECT_TRUE(store.commit()) << store.lastError();
                }
            }
            RawStore raw = readRaw(dir.path());
            EXPECT_EQ(raw.integrity, "ok");
            EXPECT_EQ(raw.nulls, 0);
            // kBefore is not accepted here: either the first commit succeeded or the second, with
            // memory available again, had to.
            EXPECT_EQ(raw.rows, kAfter);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(reachedTheEnd);
    }
}

TEST(PreferenceFaults, RunningOutOfMemoryWhileOpeningNeverSetsAHealthyStoreAside) {
    TempDir dir;
    Lines lines;
    {
        PreferenceStore store(options(dir.path(), lines));
        storeBefore(store);
    }
    // Created only after the first store has closed, because swapping the allocator shuts SQLite
    // down.
    FailingMalloc failing;
    bool reachedTheEnd = false;
    for (int n = 0; n < 5000 && !reachedTheEnd; ++n) {
        SCOPED_TRACE("failed allocation " + std::to_string(n));
        lines.all.clear();
        {
            // Armed before the constructor, so the failures fall into opening and reading the
            // store.
            FailingMalloc::arm(n, true);
            PreferenceStore store(faultOptions(dir, lines));
            FailingMalloc::disarm();
            reachedTheEnd = !FailingMalloc::fired();
            // What it could not read it does not overwrite.
            if (!store.readable()) store.setInt("dollars", 0);
        }
        EXPECT_FALSE(lines.has("damaged")) << lines.all.front();
        EXPECT_EQ(readRaw(dir.path()).rows, kBefore);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(reachedTheEnd);
}
