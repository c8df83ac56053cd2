#pragma once
// The velbrook command line. Numbers are read strictly: the whole word must be a number in range.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vb {

struct CommandLine {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    float dt = 1.0f / 60.0f;
    std::string scene;              // a scene name; empty: by sceneIndex, else build index 0
    std::optional<int> sceneIndex;  // --scene given as a number
    std::string dataDir;
    std::string assetsDir;  // empty: beside the binary, else the source tree
    uint64_t seed = 1;
    std::string screenshot;  // render --seconds of game time, write a PNG, exit
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;  // 0: the default size
    std::string font;
    std::string input;               // scripted input, one JSON event per line
    std::string report;              // JSON run report written at exit
    std::string record;              // every input event of the session, replayable with --input
    bool autoplay = false;           // the bot plays through the player's controls
    bool autoplayHero = false;       // with autoplay: the hero levels from the main menu's Play
    int goals = 0;                   // with autoplay: quit after this many missions or levels; 0: play on
    bool touch = false;              // on-screen touch controls on the desktop
    bool dev = false;                // developer shortcuts
    std::vector<std::string> check;  // files to validate instead of playing
    bool listTypes = false;
    std::vector<std::string> prefs;  // "prefs" and its words

    // Set when the command line alone settles the run: what to print (help, version or one line saying
    // what is wrong) and the exit status.
    std::optional<int> exitStatus;
    std::string output;

    static CommandLine parse(int argc, const char* const* argv);
};

// --data-dir, else $XDG_DATA_HOME/velbrook, else ~/.local/share/velbrook.
std::string defaultDataDir();

}  // namespace vb
