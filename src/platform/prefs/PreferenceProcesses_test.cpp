// The store against other processes: a second copy of the game on the same folder, a game killed at
// random moments, and a folder the game cannot write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <random>
#include <sstream>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/prefs/testkit/PrefsTestKit.h"
#include "platform/scene/SceneManager.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// The registered types include the preference types, whose running store is what
// PreferenceStore::current() returns.
std::unique_ptr<Engine> gameOn(const std::filesystem::path& dir) {
    EngineOptions o;
    o.dataDir = dir;
    return std::make_unique<Engine>(
        o, std::vector<RegisterFn>{registerSceneTypes, registerAudioTypes, registerPrefsTypes});
}

// Each frame stores the next number under two keys, as one game action.
struct Counter : Component {
    // The kill test sets this from the store before the first step, so a round goes on from the
    // number the last one left.
    int value = 0;
    void onFrame() override {
        PreferenceStore& store = PreferenceStore::current();
        ++value;
        store.setInt("counter", value);
        // Both keys get the same number in one frame, so two different values in the file would
        // show a frame saved by halves.
        store.setInt("counterTwin", value);
    }
};

// These phrases come from the lines a store logs when it opens badly. A save that fails because
// the database is busy does not match, so waiting for the other process does not count as damage.
bool anyDamageLine(const Lines& lines) {
    return lines.has("damaged") || lines.has("cannot be opened");
}

}  // namespace

TEST(PreferenceProcesses, ASecondGameOnTheSameFolderDoesNotDamageTheStore) {
    TempDir dir;
    constexpr int kKeys = 150;
    Lines lines;
    // Each process opens its own store, as two copies of the game do; a connection must not cross a fork.
    pid_t pid = fork();
    if (pid == 0) {
        Lines childLines;
        // Declared outside the block so that the store is already closed, with its closing lines
        // in childLines, when the exit status is chosen; _exit runs no destructors.
        bool saved;
        {
            PreferenceStore second(options(dir.path(), childLines));
            for (int i = 0; i < kKeys; ++i) second.setInt("second" + std::to_string(i), i);
            // Each set above was already saved at once, and commit() returns true when nothing is
            // left. Keys whose save failed are still pending, so this gives them up to two more
            // tries.
            saved = second.commit() || second.commit();
        }
        _exit(!saved ? 1 : anyDamageLine(childLines) ? 2 : 0);
    }
    // Both processes may be creating the same new file at this moment, the case openWhenFree()
    // retries for.
    PreferenceStore first(options(dir.path(), lines));
    for (int i = 0; i < kKeys; ++i) first.setInt("first" + std::to_string(i), i);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(first.commit() || first.commit())
        << first.lastError() << " / " << (lines.all.empty() ? "" : lines.all.front());
    EXPECT_FALSE(anyDamageLine(lines)) << (lines.all.empty() ? "" : lines.all.front());

    RawStore raw = readRaw(dir.path());
    EXPECT_EQ(raw.integrity, "ok");
    // The two processes use different keys, so 150 + 150 = 300 rows must be there; a write lost by
    // either side shows as a smaller number.
    EXPECT_EQ(raw.rows.size(), 2u * kKeys);
    EXPECT_EQ(raw.rows["second149"], "int:149");
    EXPECT_EQ(raw.rows["first149"], "int:149");
}

TEST(PreferenceProcesses, AGameKilledAtAnyMomentKeepsEveryFrameItSaved) {
    TempDir dir;
    std::mt19937 random(7);
    // The value the previous round left in the file, and so the least the next round may find.
    int stored = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto engine = gameOn(dir.path());
            auto& counter = engine->createEntity("Counter").addComponent<Counter>();
            counter.value = PreferenceStore::current().getInt("counter");
            for (int frame = 0; frame < 100000; ++frame) {
                engine->step(1.0f / 60.0f);
                // A frame's save may run on the writer thread. Without this wait a number could be
                // reported before it was in the file, and the parent's lower bound would be wrong.
                PreferenceStore::current().waitForSaves();
                // The frame's save is done: tell the parent.
                if (write(fds[1], &counter.value, sizeof counter.value) != sizeof counter.value) _exit(3);
            }
            _exit(0);
        }
        // While the parent still held a write end, its read loop would not see the end of the pipe
        // after the child died and would block.
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(2000, 40000)(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // A child killed before its first report leaves `last` at the previous round's value,
        // which must still be stored.
        int reported = 0, last = stored;
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) last = reported;
        close(fds[0]);

        Lines lines;
        PreferenceStore store(options(dir.path(), lines));
        EXPECT_FALSE(anyDamageLine(lines));
        int counter = store.getInt("counter");
        // With 41 as the last report, the file may hold 41, or 42 if the kill fell between the
        // save of 42 and its report.
        EXPECT_GE(counter, last);
        EXPECT_LE(counter, last + 1);  // at most the frame that was saving when it died
        EXPECT_EQ(store.getInt("counterTwin"), counter);
        stored = counter;
        // Later rounds go on from the same file, so their results would mean little after a
        // failure.
        if (HasFailure()) return;
    }
    EXPECT_EQ(readRaw(dir.path()).integrity, "ok");
}

TEST(PreferenceProcesses, AReadOnlyFolderIsReadTheSaveFailureLoggedAndTheGameGoesOn) {
    TempDir base;
    std::filesystem::path data = base.path() / "data";
    {
        Lines lines;
        PreferenceStore store(options(data, lines));
        store.setInt("dollars", 777);
    }
    // The child may run as another user, which must be able to pass through the parent folder;
    // only the data folder refuses new files.
    chmod(base.path().c_str(), 0755);
    chmod(data.c_str(), 0555);
    // Dropping root cannot be undone, so it happens in a child. The group goes first, because
    // after setuid the process may no longer change it.
    ChildResult child = runChild([&](int fd) {
        // Root writes anywhere; the player does not.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 4;
        std::ostringstream report;
        Log::clear();
        {
            auto engine = gameOn(data);
            PreferenceStore& store = PreferenceStore::current();
            report << "read " << store.getInt("dollars") << "\n";
            for (int frame = 0; frame < 3; ++frame) {
                // The frames write 800, 801 and 802, which gives "now 802" below although no save
                // succeeds.
                store.setInt("dollars", 800 + frame);  // outside a frame: saved at once
                engine->step(1.0f / 60.0f);
            }
            report << "now " << store.getInt("dollars") << "\n";
        }
        // Read after the engine's block has ended, so the lines written while the store closes are
        // included.
        for (const auto& line : Log::captured()) report << "log " << line << "\n";
        std::ostringstream out, err;
        int code = runPrefsCommand({"prefs", "set", "gold", "int", "5"}, data, out, err);
        report << "command " << code << "\n" << err.str();
        writeAll(fd, report.str());
        return 0;
    });
    // Writing is allowed again before the file is read back and the temporary folder is removed.
    chmod(data.c_str(), 0755);
    const std::string file = (data / PreferenceStore::kFileName).string();
    const std::string& out = child.output;
    ASSERT_EQ(child.status, 0) << out;
    EXPECT_NE(out.find("read 777\n"), std::string::npos) << out;
    EXPECT_NE(out.find("now 802\n"), std::string::npos) << out;
    EXPECT_NE(out.find("log Preference store \"" + file + "\" cannot be opened for saving ("),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the folder \"" + data.string() + "\" cannot be written"), std::string::npos) << out;
    std::string failure = "log Could not save \"dollars\" to \"" + file + "\": ";
    size_t first = out.find(failure);
    EXPECT_NE(first, std::string::npos) << out;
    // Once while playing, and once more, plainly, when the game closes with the change unsaved.
    size_t atQuit = out.find(failure, first + 1);
    // The line at quit ends differently from the one while playing, so the store's check for
    // repeated lines lets it through.
    ASSERT_NE(atQuit, std::string::npos) << out;
    EXPECT_EQ(out.find(failure, atQuit + 1), std::string::npos) << "said more than twice:\n" << out;
    EXPECT_NE(out.find("the game is closing, so these changes are lost", atQuit), std::string::npos) << out;
    EXPECT_NE(out.find("command 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Could not save \"gold\""), std::string::npos) << out;
    EXPECT_EQ(readRaw(data).rows["dollars"], "int:777");
}
