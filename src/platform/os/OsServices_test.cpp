/*
 * Exercises the address check, the application settings, the operating-system services and the
 * process launcher. The service tests run in a test world whose launcher only records the argument
 * lists, so no browser starts. Two ProcessLauncher tests use the real launcher, and the file-based
 * ones work in their own folders under the system's temporary directory.
 */
#include "platform/os/OsServices.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/os/WebAddress.h"
#include "platform/testing/TestWorld.h"

namespace {

// A test world with the services registered and a recording launcher that always reports success.
// Member order matters: os is bound from world's engine, so world must be declared first. The
// launcher captures this, so the object has to stay where it was built while addresses are opened.
struct OsWorld {
    vb::TestWorld world{{vb::registerOsTypes}};
    vb::OsServices& os = *world.engine().system<vb::OsServices>();
    std::vector<std::vector<std::string>> launched;

    OsWorld() {
        os.setLauncher([this](const std::vector<std::string>& arguments, std::string&) {
            launched.push_back(arguments);
            return true;
        });
    }
};

TEST(WebAddress, OpensOnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://velbrook.example/privacy", true},
        {"HTTP://velbrook.example", true},
        {"https://velbrook.example?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@velbrook.example", false},
        {"ftp://velbrook.example", false},
        {"velbrook.example/games", false},
        {"https:///path-only", false},
        {"https://", false},
        {"", false},
        {"https://velbrook.example/\nrm -rf /", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(vb::WebAddress::isOpenable(c.address, why), c.openable) << c.address;
        // The reason must be filled in exactly when the address is refused, and left untouched
        // when it is accepted.
        EXPECT_EQ(why.empty(), c.openable) << c.address;
    }
}

TEST(OsServices, ReadsTheApplicationSettings) {
    OsWorld w;
    EXPECT_EQ(w.os.productName(), "Velbrook");
    EXPECT_EQ(w.os.packageId(), "com.velbrook.game");
    EXPECT_EQ(w.os.storePageAddress(), "https://apps.velbrook.example/details?id=com.velbrook.game");
    EXPECT_FALSE(w.os.app().privacyPolicy.empty());
    EXPECT_FALSE(w.os.app().moreGames.empty());
    // Each settings error starts with the file's shown name, so finding no such line in the log
    // means the file loaded without complaint.
    EXPECT_FALSE(w.world.logged("config/app.json"));
}

TEST(OsServices, OpensAnAddressAsOneArgumentOfTheBrowserOpener) {
    OsWorld w;
    EXPECT_TRUE(w.os.openUrl("https://velbrook.example/privacy-policy"));
    ASSERT_EQ(w.launched.size(), 1u);
    EXPECT_EQ(w.launched[0],
              (std::vector<std::string>{"xdg-open", "https://velbrook.example/privacy-policy"}));
}

TEST(OsServices, PassesShellCharactersThroughUnchanged) {
    OsWorld w;
    // Spaces, semicolons, backticks and the rest are printable characters, so the check accepts
    // them; the test then shows they arrive as a single argument with nothing escaped or split.
    const std::string address = "https://velbrook.example/a?b=1;rm -rf ~&c=$(id)|`x`>out";
    EXPECT_TRUE(w.os.openUrl(address));
    ASSERT_EQ(w.launched.size(), 1u);
    ASSERT_EQ(w.launched[0].size(), 2u);
    EXPECT_EQ(w.launched[0][1], address);
}

TEST(OsServices, RefusesOtherSchemesWithALogLine) {
    OsWorld w;
    EXPECT_FALSE(w.os.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(w.os.openUrl("javascript:alert(1)"));
    EXPECT_TRUE(w.launched.empty());
    EXPECT_TRUE(
        w.world.logged("Refused to open \"file:///etc/passwd\": only http and https addresses are opened"));
    EXPECT_TRUE(w.world.logged("Refused to open \"javascript:alert(1)\""));
}

TEST(OsServices, ReportsALauncherThatCannotStart) {
    OsWorld w;
    // Replaces the recording launcher with one that fails, to see its error text carried into the
    // log line.
    w.os.setLauncher([](const std::vector<std::string>&, std::string& error) {
        error = "cannot start xdg-open: No such file or directory";
        return false;
    });
    EXPECT_FALSE(w.os.openUrl("https://velbrook.example"));
    EXPECT_TRUE(w.world.logged("Could not open \"https://velbrook.example\": cannot start xdg-open"));
}

TEST(OsServices, OpensTheStorePageOfOurPackage) {
    OsWorld w;
    EXPECT_TRUE(w.os.openStorePage());
    ASSERT_EQ(w.launched.size(), 1u);
    EXPECT_EQ(w.launched[0][1], "https://apps.velbrook.example/details?id=com.velbrook.game");
}

TEST(OsServices, QuitsThroughTheEngine) {
    OsWorld w;
    EXPECT_FALSE(w.world.engine().quitting());
    w.os.quit();
    EXPECT_TRUE(w.world.engine().quitting());
}

TEST(AppInfo, NamesEveryBadEntry) {
    std::vector<std::string> errors;
    // One input covers each kind of message: a number where a string belongs, an id with forbidden
    // characters, a store page without the slot, an unknown key, and two keys left out.
    auto root = nlohmann::json::parse(R"({"productName": 7, "packageId": "com.x;rm -rf",
                                          "storePage": "https://x.example/", "extra": 1})");
    vb::AppInfo info = vb::AppInfo::parse(root, "app.json", errors);
    // The number is never copied into productName, and the malformed id is copied first and then
    // cleared, so both end up empty.
    EXPECT_TRUE(info.productName.empty());
    EXPECT_TRUE(info.packageId.empty());
    auto has = [&](const std::string& fragment) {
        for (const auto& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("app.json: \"productName\" must be a string"));
    EXPECT_TRUE(has("app.json: \"packageId\" must be dot-separated"));
    EXPECT_TRUE(has("app.json: \"storePage\" has no {packageId}"));
    EXPECT_TRUE(has("app.json: unknown key \"extra\""));
    EXPECT_TRUE(has("app.json: \"privacyPolicy\" is missing"));
    EXPECT_TRUE(has("app.json: \"moreGames\" is missing"));
}

TEST(AppInfo, ChecksPackageIds) {
    EXPECT_TRUE(vb::AppInfo::isValidPackageId("com.velbrook.game"));
    EXPECT_TRUE(vb::AppInfo::isValidPackageId("com.velbrook_2"));
    // These cover the empty id, a dot at either end, a doubled dot, and characters such as "/",
    // "?" and "&" that would change the address the id is put into.
    for (const char* bad : {"", ".com", "com.", "com..x", "com/x", "com x", "com?x=1", "com&x"})
        EXPECT_FALSE(vb::AppInfo::isValidPackageId(bad)) << bad;
}

TEST(AppInfo, ReportsAMissingOrBrokenFile) {
    auto dir = std::filesystem::temp_directory_path() / "velbrook-appinfo-test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(dir / "broken.json") << "{ not json";
    std::vector<std::string> errors;
    vb::AppInfo::load(dir / "absent.json", "absent.json", errors);
    vb::AppInfo::load(dir / "broken.json", "broken.json", errors);
    std::filesystem::remove_all(dir);
    // The errors vector is shared by both calls and only appended to, so the messages stand in
    // call order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "absent.json: cannot be read");
    EXPECT_EQ(errors[1], "broken.json: not valid JSON");
}

// The real launcher: the argument reaches the program byte for byte, with no shell in between.
TEST(ProcessLauncher, StartsAProgramWithItsArgumentsUntouched) {
    auto dir = std::filesystem::temp_directory_path() / "velbrook-launch-test";
    // Leftovers from an interrupted run would show up in the directory listing compared at the
    // end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Every character here is legal in a file name, and there is no slash, so touch makes a single
    // file. A shell would have split the name or run parts of it.
    const std::string name = "a;b&c|d$(touch x)`y` z>w";
    vb::ProcessLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.launch({"touch", (dir / name).string()}, error)) << error;
    // Waits at most 400 times 5 ms, about two seconds. running() drops only when reapFinished
    // collects the child, so the loop has to call it.
    for (int i = 0; i < 400 && launcher.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        launcher.reapFinished();
    }
    EXPECT_EQ(launcher.running(), 0u);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        made.push_back(entry.path().filename().string());
    std::filesystem::remove_all(dir);
    // Comparing the whole listing proves both that the name arrived intact and that nothing else
    // was created.
    EXPECT_EQ(made, std::vector<std::string>{name});
}

TEST(ProcessLauncher, SaysWhyAProgramCannotStart) {
    vb::ProcessLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.launch({"velbrook-no-such-program"}, error));
    EXPECT_NE(error.find("cannot start velbrook-no-such-program"), std::string::npos);
    // An empty list is refused before any spawn is tried.
    EXPECT_FALSE(launcher.launch({}, error));
}

}  // namespace
