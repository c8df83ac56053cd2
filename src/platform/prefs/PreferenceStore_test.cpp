/*
 * Checks the store alone and inside a running engine, comparing what it answers from memory with
 * what readRaw() finds in the file and with the lines it logs. The first tests cover values,
 * types, refused input and held writes. The later ones make saves fail by holding SQLite's write
 * lock from a second connection, or overwrite the file between two openings. Most open a store
 * again on the same folder, so that values have to come from the file and not from memory.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/prefs/testkit/PrefsTestKit.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/TestWorld.h"

using namespace vb;
using namespace vb::testkit;

namespace {

std::string fileOf(const TempDir& dir) {
    return (dir / PreferenceStore::kFileName).string();
}

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Leaves out journals moved along with a store, so that one damaged store counts as one entry.
std::vector<std::filesystem::path> setAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.db.damaged-") &&
            !entry.path().string().ends_with("-wal"))
            out.push_back(entry.path());
    return out;
}

// Runs its function in every frame update.
struct FrameWriter : Component {
    std::function<void()> during;
    void onFrame() override {
        if (during) during();
    }
};

}  // namespace

TEST(PreferenceStore, KeepsEveryKindOfValueAcrossRuns) {
    // The values sit at the edges of each type: both int limits, the smallest float, infinity
    // (only NaN is refused), an empty string and an empty key. The explicit length 3 keeps the
    // text from ending at its zero byte, and the SQL-like key and value must come back as plain
    // text.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"dollars", int32_t{500}},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"Sensitivity", 0.35f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::infinity()},
        {"playerName", std::string("Your Name")},
        {"empty", std::string()},
        {"zero byte", std::string("a\0b", 3)},
        {"lines", std::string("tab\there\nnewline é")},
        {"'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", std::string("empty key")},
    };
    TempDir dir;
    Lines lines;
    {
        PreferenceStore store(options(dir.path(), lines));
        for (const auto& [key, value] : cases) {
            if (auto* i = std::get_if<int32_t>(&value))
                store.setInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                store.setFloat(key, *f);
            else
                store.setString(key, std::get<std::string>(value));
        }
        EXPECT_EQ(store.pendingCount(), 0u);  // no frame holds them: each write was saved at once
    }
    // The first store is closed by now, so everything this one knows was read from the file.
    PreferenceStore store(options(dir.path(), lines));
    for (const auto& [key, value] : cases) {
        ASSERT_NE(store.find(key), nullptr) << key;
        // PrefValue compares type and value together, so an int that came back as a float would
        // fail here.
        EXPECT_EQ(*store.find(key), value) << key;
    }
    EXPECT_TRUE(lines.all.empty()) << lines.all.front();
    EXPECT_EQ(readRaw(dir.path()).integrity, "ok");
}

TEST(PreferenceStore, ReadsTheDefaultForAbsentKeysAndForKeysOfAnotherType) {
    TempDir dir;
    Lines lines;
    PreferenceStore store(options(dir.path(), lines));
    store.setInt("count", 3);
    store.setFloat("time", 2.5f);
    store.setString("name", "Zed");

    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getFloat("absent"), 0.0f);
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_EQ(store.getInt("absent", 7), 7);
    // "time" holds 2.5f; asking for an int gives the default 7, not a rounded 2.
    EXPECT_EQ(store.getInt("time", 7), 7);
    EXPECT_EQ(store.getInt("name", 7), 7);
    EXPECT_EQ(store.getFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("count", "none"), "none");

    // A key holds one value: writing another type replaces it.
    store.setString("count", "three");
    EXPECT_EQ(store.getInt("count", -1), -1);
    EXPECT_EQ(store.getString("count"), "three");

    store.deleteKey("time");
    // Deleting a key that was never stored must neither fail nor leave a row, which the exact
    // comparison below confirms.
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("time"));
    EXPECT_TRUE(store.hasKey("name"));
    EXPECT_EQ(readRaw(dir.path()).rows,
              (std::map<std::string, std::string>{{"count", "string:three"}, {"name", "string:Zed"}}));
}

TEST(PreferenceStore, RefusesNaNAndKeepsThePreviousValue) {
    TempDir dir;
    Lines lines;
    PreferenceStore store(options(dir.path(), lines));
    store.setFloat("Sensitivity", 0.5f);
    store.setFloat("Sensitivity", std::nanf(""));
    EXPECT_EQ(store.getFloat("Sensitivity"), 0.5f);
    EXPECT_TRUE(lines.has("Preference \"Sensitivity\": NaN cannot be stored"));
    // If the NaN had stayed among the pending keys, this save would fail with it; the empty
    // lastError() and the stored row show that it did not.
    store.setInt("after", 1);
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(readRaw(dir.path()).rows["after"], "int:1");
}

TEST(PreferenceStore, RangeChecksWhatTheFileHoldsInsteadOfTruncating) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fileOf(dir).c_str(), &db), SQLITE_OK);
    // A table of the same shape without the checks, as another tool might have left it.
    exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY) STRICT");
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. 1e300 is beyond the largest
    // float, about 3.4e38, and the last two rows hold a blob and a NULL where a string and an int
    // are declared.
    exec(db,
         "INSERT INTO prefs VALUES ('big', 'int', 4294967296), ('fine', 'int', 5), ('far', 'float', 1e300),"
         " ('blob', 'string', x'00'), ('nothing', 'int', NULL)");
    sqlite3_close(db);

    Lines lines;
    PreferenceStore store(options(dir.path(), lines));
    EXPECT_EQ(store.getInt("fine"), 5);
    EXPECT_EQ(store.getInt("big", -1), -1);
    EXPECT_FALSE(store.hasKey("far"));
    EXPECT_FALSE(store.hasKey("blob"));
    EXPECT_FALSE(store.hasKey("nothing"));
    EXPECT_TRUE(
        lines.has("Preference \"big\" in \"" + fileOf(dir) + "\" cannot be read (int 4294967296 is outside"));
    // Four of the five rows are refused, each with its own line, and the good one is still loaded.
    EXPECT_EQ(lines.count("cannot be read"), 4);
}

TEST(PreferenceStore, HeldWritesWaitForTheCommitAndABatchSavesTogether) {
    TempDir dir;
    Lines lines;
    PreferenceStore store(options(dir.path(), lines));
    bool holding = true;
    store.holdWritesWhile([&] { return holding; });
    store.setInt("dollars", 300);
    store.setInt("Rifle", 1);
    EXPECT_EQ(store.getInt("dollars"), 300);  // reads see the write at once
    // Memory already answers 300 while the file has no row yet, because the writes are held.
    EXPECT_TRUE(readRaw(dir.path()).rows.empty());
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(readRaw(dir.path()).rows.size(), 2u);

    // From here on only the batches hold writes back.
    holding = false;
    {
        PreferenceStore::Batch outer(store);
        store.setInt("a", 1);
        {
            PreferenceStore::Batch inner(store);
            store.setInt("b", 2);
        }
        // The inner batch has ended, but that takes the depth from 2 to 1, so nothing is saved
        // until the outer one ends.
        EXPECT_EQ(readRaw(dir.path()).rows.count("a"), 0u);
    }
    EXPECT_EQ(readRaw(dir.path()).rows.count("b"), 1u);
    EXPECT_EQ(store.pendingCount(), 0u);
}

TEST(PreferenceSystem, SavesTheWritesOfAFrameWhenItEndsAndOtherWritesAtOnce) {
    TestWorld world({registerPrefsTypes});
    PreferenceStore& store = PreferenceStore::current();
    std::map<std::string, std::string> seenDuringFrame;
    auto& writer = world.create("Shop").addComponent<FrameWriter>();
    writer.during = [&] {
        store.setInt("dollars", 300);
        store.setInt("Rifle", 1);
        // Reads the file from within the frame, when both writes are made but must not be saved
        // yet.
        seenDuringFrame = readRaw(world.dataDir()).rows;
        writer.during = nullptr;
    };
    world.step();
    EXPECT_EQ(seenDuringFrame.count("dollars"), 0u);
    // The save of the frame may still be running on the writer thread, so the file is read only
    // after it is done.
    store.waitForSaves();
    auto afterFrame = readRaw(world.dataDir()).rows;
    EXPECT_EQ(afterFrame["dollars"], "int:300");
    EXPECT_EQ(afterFrame["Rifle"], "int:1");

    // No frame holds this write, so it is in the file when the call returns and needs no wait.
    store.setString("isSavedGame", "NewGame");  // between frames
    EXPECT_EQ(readRaw(world.dataDir()).rows["isSavedGame"], "string:NewGame");
}

TEST(PreferenceSystem, AFrameSaveThatFailsOnTheWriterThreadGoesIntoTheNextSaveWhole) {
    TestWorld world({registerPrefsTypes});
    PreferenceStore& store = PreferenceStore::current();
    store.setInt("dollars", 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((world.dataDir() / PreferenceStore::kFileName).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the store's saves
    // find the database busy while reads still work.
    exec(other, "BEGIN IMMEDIATE");

    int frame = 0;
    auto& writer = world.create("Shop").addComponent<FrameWriter>();
    writer.during = [&] {
        if (++frame == 1) {
            store.setInt("dollars", 300);
            store.setInt("Rifle", 1);
        } else if (frame == 2) {
            store.setString("Rifle_Status", "Purchased");  // while the first save may still be waiting
        }
    };
    // Whether or not the first save has failed by the end of the second frame, Rifle_Status stays
    // pending: the writer is still busy, or the retry delay has not passed.
    world.step(2);
    store.waitForSaves();
    EXPECT_TRUE(world.logged("Could not save \"Rifle\", \"dollars\" to"));
    // Two keys came back from the failed save, and Rifle_Status was waiting beside them.
    EXPECT_EQ(store.pendingCount(), 3u);
    EXPECT_EQ(store.getInt("dollars"), 300);
    EXPECT_EQ(readRaw(world.dataDir()).rows["dollars"], "int:500");

    exec(other, "ROLLBACK");
    sqlite3_close(other);
    // commit() does not wait out the retry delay, so the save can succeed as soon as the lock is
    // gone.
    EXPECT_TRUE(store.commit());
    auto rows = readRaw(world.dataDir()).rows;
    EXPECT_EQ(rows["dollars"], "int:300");
    EXPECT_EQ(rows["Rifle"], "int:1");
    EXPECT_EQ(rows["Rifle_Status"], "string:Purchased");
}

TEST(PreferenceStore, AFailedSaveIsLoggedOnceKeepsItsValuesAndGoesIntoTheNextSave) {
    TempDir dir;
    Lines lines;
    {
        PreferenceStore first(options(dir.path(), lines));
        first.setInt("dollars", 500);
    }
    PreferenceStore store(options(dir.path(), lines));
    bool holding = true;
    // Holding the writes makes the commits below the only attempts to save; otherwise each set
    // would try, and fail, by itself.
    store.holdWritesWhile([&] { return holding; });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(fileOf(dir).c_str(), &other), SQLITE_OK);
    exec(other, "BEGIN IMMEDIATE");  // another process in the middle of its save
    store.setInt("dollars", 300);
    store.setInt("Rifle", 1);
    EXPECT_FALSE(store.commit());
    // The second attempt fails with the same keys and reason, so its line equals the first and is
    // not logged again.
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(lines.count("Could not save"), 1);
    EXPECT_TRUE(
        lines.has("Could not save \"Rifle\", \"dollars\" to \"" + fileOf(dir) + "\": database is locked"));
    EXPECT_EQ(store.getInt("dollars"), 300);
    EXPECT_EQ(store.pendingCount(), 2u);
    EXPECT_EQ(readRaw(dir.path()).rows["dollars"], "int:500");  // nothing stored was lost
    exec(other, "ROLLBACK");
    sqlite3_close(other);

    // A key written after the failure must be saved in one go with the two that failed.
    store.setInt("gold", 10);
    EXPECT_TRUE(store.commit());
    EXPECT_TRUE(lines.has("Preferences saved to \"" + fileOf(dir) + "\" again"));
    auto rows = readRaw(dir.path()).rows;
    EXPECT_EQ(rows["dollars"], "int:300");
    EXPECT_EQ(rows["Rifle"], "int:1");
    EXPECT_EQ(rows["gold"], "int:10");
}

TEST(PreferenceStore, TheSaveAtQuitWaitsForAnotherProcessAndSaysPlainlyWhenItCannot) {
    // In the first run the lock is released after 200 ms, well within the 5000 ms that the closing
    // store waits. In the second it is held for 400 ms, but the store gives up after 100 ms.
    for (bool releasedInTime : {true, false}) {
        TempDir dir;
        Lines lines;
        { PreferenceStore(options(dir.path(), lines)).setInt("dollars", 500); }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(fileOf(dir).c_str(), &other), SQLITE_OK);
        std::thread release;
        {
            auto o = options(dir.path(), lines);
            o.db.quitBusyTimeoutMs = releasedInTime ? 5000 : 100;
            PreferenceStore store(o);
            bool holding = true;
            store.holdWritesWhile([&] { return holding; });
            store.setInt("dollars", 300);
            // Taken after the store has opened and the value is pending, so only the save at quit
            // meets the lock.
            exec(other, "BEGIN IMMEDIATE");  // a `velbrook prefs` write in another process
            release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(releasedInTime ? 200 : 400));
                exec(other, "ROLLBACK");
            });
            holding = false;
        }  // the game quits here
        // The thread still uses the other connection, so it must finish before that is closed.
        release.join();
        sqlite3_close(other);
        EXPECT_EQ(readRaw(dir.path()).rows["dollars"], releasedInTime ? "int:300" : "int:500");
        EXPECT_EQ(lines.has("the game is closing, so these changes are lost"), !releasedInTime);
        // At quit there is no next save, so the line must not promise one.
        EXPECT_FALSE(lines.has("kept in memory for the next save"));
    }
}

TEST(PreferenceStore, ADamagedStoreIsSetAsideAndTheGameGoesOnWithAFreshOne) {
    struct Damage {
        const char* name;
        std::function<void(const TempDir&)> apply;
        const char* reason;
    };
    // Opens for reading and writing so that the rest of the file is kept. Starting at 4096 leaves
    // the file header intact: SQLite still recognizes a database and finds the damage only further
    // in, hence "malformed" and not "file is not a database".
    auto overwrite = [](const TempDir& dir, std::streamoff at) {
        std::fstream f(fileOf(dir), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xff));
    };
    const std::vector<Damage> cases = {
        {"garbage over the whole file", [&](const TempDir& d) { overwrite(d, 0); }, "file is not a database"},
        {"garbage over the table's page", [&](const TempDir& d) { overwrite(d, 4096); }, "malformed"},
        {"a folder in its place",
         [](const TempDir& d) {
             // Opening must refuse a folder under the store's name, and the same rename that moves
             // a file has to move it aside.
             std::filesystem::remove(fileOf(d));
             std::filesystem::create_directory(fileOf(d));
         },
         "it is not a regular file"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        Lines lines;
        {
            PreferenceStore store(options(dir.path(), lines));
            for (int i = 0; i < 50; ++i) store.setString("key" + std::to_string(i), std::string(60, 'x'));
        }
        // The store is closed by now, so its rows are in the file and no open connection writes
        // over the damage.
        damage.apply(dir);

        // Cleared for each case, so that the lines found below belong to this one.
        Log::clear();
        EngineOptions o;
        o.dataDir = dir.path();
        {
            Engine engine(o, {registerSceneTypes, registerAudioTypes, registerPrefsTypes});
            auto aside = setAside(dir);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(Log::contains("Preference store \"" + fileOf(dir) + "\" was damaged ("));
            EXPECT_TRUE(Log::contains(damage.reason));
            EXPECT_TRUE(Log::contains("moved it to \"" + aside[0].string() + "\" and started a fresh store"));
            // None of these damages leaves a row that can be read, so nothing is carried over.
            EXPECT_FALSE(PreferenceStore::current().hasKey("key1"));

            auto& writer = engine.createEntity("Counter").addComponent<FrameWriter>();
            writer.during = [] {
                PreferenceStore& s = PreferenceStore::current();
                // Counting up from the stored value gives 3 after three frames only if the fresh
                // store began without this key.
                s.setInt("frames", s.getInt("frames") + 1);
            };
            for (int i = 0; i < 3; ++i) engine.step(1.0f / 60.0f);
        }
        auto raw = readRaw(dir.path());
        EXPECT_EQ(raw.integrity, "ok");
        EXPECT_EQ(raw.rows["frames"], "int:3");
    }
}

TEST(PreferenceStore, ADamagedStoreSetAsideCarriesOverEveryRowThatCanStillBeRead) {
    TempDir dir;
    Lines lines;
    {
        PreferenceStore store(options(dir.path(), lines));
        // Saves the 3000 rows in one transaction instead of one for each row.
        PreferenceStore::Batch batch(store);
        // Starting at 10000 gives every key five digits, so they sort in the order they are
        // written, from key10000 to key12999.
        for (int i = 0; i < 3000; ++i)
            store.setString("key" + std::to_string(10000 + i), std::string(40, 'x'));
    }
    auto pages = std::filesystem::file_size(fileOf(dir)) / 4096;
    // With more than 40 pages, one damaged page is only a small part of the store.
    ASSERT_GT(pages, 40u);
    {
        std::fstream f(fileOf(dir), std::ios::in | std::ios::out | std::ios::binary);
        // The division comes first, which keeps the offset on a page boundary: with 60 pages it is
        // 30 * 4096 = 122880.
        f.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xff));
    }
    PreferenceStore store(options(dir.path(), lines));
    EXPECT_TRUE(lines.has("and started a fresh store; carried over what could be read ("))
        << lines.all.back();
    // The first and last keys lie on either side of the damage, so salvaging has to go on past the
    // bad page.
    EXPECT_TRUE(store.hasKey("key10000"));
    EXPECT_TRUE(store.hasKey("key12999"));
    int kept = 0;
    for (int i = 0; i < 3000; ++i) kept += store.hasKey("key" + std::to_string(10000 + i));
    // Key and value take 48 bytes a row, so a page of 4096 bytes holds at most 85 rows; the limit
    // leaves room for 199 lost ones.
    EXPECT_GT(kept, 2800);
    EXPECT_TRUE(lines.has(std::to_string(kept) + " rows saved, "));
    // The carried-over rows must have been written to the fresh file at once, not just kept in
    // memory.
    EXPECT_EQ(static_cast<int>(readRaw(dir.path()).rows.size()), kept);  // in the fresh file too
}

TEST(PreferenceStore, ADamagedStoreThatAnotherProcessHasOpenStaysWhereItIs) {
    TempDir dir;
    {
        std::ofstream garbage(fileOf(dir), std::ios::binary);
        garbage << std::string(8192, 'g');
    }
    // Another copy of the game holds the lock every open store holds.
    int fd = ::open((dir / PreferenceStore::kLockName).c_str(), O_RDWR | O_CREAT, 0644);
    // flock locks belong to the opened file, not to the process, so this descriptor stands in the
    // store's way just as another process would.
    ASSERT_EQ(flock(fd, LOCK_SH), 0);
    Lines lines;
    {
        PreferenceStore store(options(dir.path(), lines));
        EXPECT_TRUE(
            lines.has("is damaged (file is not a database) but another copy of the game has it open"));
        EXPECT_TRUE(setAside(dir).empty());
        // The damaged file was never read, so the save is refused, yet the value can still be read
        // from memory.
        store.setInt("dollars", 1);
        EXPECT_EQ(store.getInt("dollars"), 1);
    }
    ::close(fd);
    // Checked after the store has closed, since its last save at quit must leave the file alone
    // too.
    EXPECT_EQ(std::filesystem::file_size(fileOf(dir)), 8192u);
}
