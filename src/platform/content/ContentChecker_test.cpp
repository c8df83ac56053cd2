/*
 * Runs the checker over broken files written for the purpose and over the real assets. The first
 * test writes each case into a temporary assets folder and compares the reported lines with the
 * expected ones by number, order and content. The second walks the source tree's assets and fails
 * on any line at all. Both need a world with all the registrations, since scene files are checked
 * against the component types and their fields.
 */
#include "platform/content/ContentChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Registrations.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

// A throwaway folder that is removed with everything in it when the object goes out of scope, even
// if an assertion ends the test early.
struct Folder {
    // The random seed and the object's own address go into the name, so that runs side by side are
    // unlikely to share a folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("velbrook-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    ~Folder() { std::filesystem::remove_all(root); }
    std::filesystem::path write(const std::string& underAssets, const std::string& text) {
        // The folder called assets matters: these files lie outside the engine's own assets, so
        // the checker finds their kind by looking for that name in the path.
        auto file = root / "assets" / underAssets;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the checker opens the file.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

}  // namespace

TEST(ContentChecker, EveryBadFileOfEveryKindIsNamedWithEachOfItsProblems) {
    TestWorld world(allRegistrations());
    ContentChecker checker(world.engine());
    Folder folder;
    struct Case {
        std::string path, text;
        std::vector<std::string> lines;  // each expected to start one reported line, in order
    };
    // The kind follows from the path, so the same broken JSON under another folder would be judged
    // by other rules. Two cases share "scenes/build.json"; the second overwrites the first, which
    // has been checked by then.
    const std::vector<Case> cases = {
        {"scenes/Two.json",
         R"({"entities": [{"id": "a", "components": [{"type": "AudioSource", "volume": "loud"}]},
                          {"id": "b", "components": [{"type": "AudioSource", "pitch": "high"}]}]})",
         {"entity \"a\", component \"AudioSource\", field \"volume\": expected a number",
          "entity \"b\", component \"AudioSource\", field \"pitch\": expected a number"}},
        {"scenes/Range.json",
         R"({"entities": [{"id": "crate", "components": [{"type": "RigidBody", "mass": -3}]},
                          {"id": "eye", "components": [{"type": "Camera", "fieldOfView": -60}]}]})",
         {"entity \"crate\", component \"RigidBody\", field \"mass\": must not be negative",
          "entity \"eye\", component \"Camera\", field \"fieldOfView\": must be between 1 and 179, got -60"}},
        {"templates/t.json",
         R"({"entities": [{"id": "x", "wings": 2}, {"id": "y", "nope": 1}]})",
         {"entity \"x\": unknown key \"wings\"", "entity \"y\": unknown key \"nope\""}},
        {"scenes/build.json",
         R"({"scenes": [{"name": "Gone", "file": "scenes/Gone.json", "index": 0}]})",
         {"scene \"Gone\": no file \"scenes/Gone.json\""}},
        {"scenes/build.json",
         R"({"scenes": [{"name": "Up", "file": "../up.json"}]})",
         {"scene \"Up\": asset path \"../up.json\" may not contain \"..\""}},
        {"animators/a.json", R"({"parameters": [{"name": "Speed", "type": "colour"}]})", {""}},
        {"config/layers.json", R"({"layers": {"40": "Far"}})", {"layer \"40\" must be 0..31 with a name"}},
        {"config/ads.json",
         R"({"networks": 3, "nonsense": true})",
         {"networks: unknown setting", "nonsense: unknown setting"}},
        {"config/app.json",
         R"({"productName": "V", "packageId": "not a package", "storePage": "ftp://x", "privacyPolicy":
             "https://p.example", "moreGames": "https://m.example"})",
         {"packageId", "storePage"}},
        {"config/mystery.json", "{}", {"not a kind of file the game reads"}},
        {"models/m.gltf",
         R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "../../x.bin", "byteLength": 4}]})",
         {""}},
        {"audio/a.wav", "RIFF....WAVEjunk", {""}},
        {"audio/a.ogg", "OggS not really", {""}},
        {"textures/t.png", "\x89PNG broken", {""}},
        {"notes/readme.txt", "hello", {"not a kind of file the game reads"}},
    };
    for (const Case& c : cases) {
        auto file = folder.write(c.path, c.text);
        auto problems = checker.check(file);
        // Stops the test on a mismatch, because the loop below uses one index for both lists. The
        // first problem is printed only if there is one.
        ASSERT_EQ(problems.size(), c.lines.size()) << c.path << ": " << (problems.empty() ? "" : problems[0]);
        for (size_t i = 0; i < problems.size(); ++i) {
            // Finding the name at position 0 proves that the line starts with it, followed by a
            // colon and a space.
            EXPECT_EQ(problems[i].rfind(file.string() + ": ", 0), 0u) << problems[i];
            // The expected text may stand anywhere in the line, so a case can give just the part
            // of the message that matters.
            EXPECT_NE(problems[i].find(c.lines[i]), std::string::npos) << problems[i];
        }
    }
}

TEST(ContentChecker, EveryShippedFilePasses) {
    TestWorld world(allRegistrations());
    ContentChecker checker(world.engine());
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TestWorld::sourceDir() / "assets")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // Each problem is a failure that does not stop the loop, so one run lists the faults of
        // all the files.
        for (const auto& line : checker.check(entry.path())) ADD_FAILURE() << line;
    }
    // Without a least number, an assets folder that is nearly empty would pass with little or
    // nothing checked.
    EXPECT_GT(files, 20);
}
