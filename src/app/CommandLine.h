#pragma once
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
    std::string scene;  // name or build index; empty: build index 0
    std::string dataDir;
    uint64_t seed = 1;
    std::string screenshot;  // with --seconds: render that much game time, write a PNG, exit
    bool fullscreen = false;
    std::string font;
    std::vector<std::string> check;  // files to validate instead of playing
    std::vector<std::string> rest;   // a subcommand and its words (prefs ...)
    std::string error;

    static CommandLine parse(int argc, char** argv);
    static const char* usage();
};

// --data-dir, else $XDG_DATA_HOME/velbrook, else ~/.local/share/velbrook.
std::string defaultDataDir();

}  // namespace vb
