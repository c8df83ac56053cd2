#include "app/CommandLine.h"

#include <cstdlib>
#include <stdexcept>

namespace vb {

const char* CommandLine::usage() {
    return "usage: velbrook [--headless] [--frames N] [--seconds S] [--dt SECONDS] [--scene NAME|INDEX]\n"
           "                [--data-dir DIR] [--seed N] [--fullscreen] [--font FILE] [--screenshot FILE]\n"
           "       velbrook --check FILE...\n"
           "       velbrook prefs list|get KEY|set KEY int|float|string VALUE|delete KEY [--data-dir DIR]\n";
}

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    auto value = [&](int& i, const std::string& flag) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        return argv[++i];
    };
    try {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--headless") c.headless = true;
            else if (a == "--frames") c.frames = std::stoll(value(i, a));
            else if (a == "--seconds") c.seconds = std::stod(value(i, a));
            else if (a == "--dt") c.dt = std::stof(value(i, a));
            else if (a == "--scene") c.scene = value(i, a);
            else if (a == "--data-dir") c.dataDir = value(i, a);
            else if (a == "--seed") c.seed = std::stoull(value(i, a));
            else if (a == "--screenshot") c.screenshot = value(i, a);
            else if (a == "--fullscreen") c.fullscreen = true;
            else if (a == "--font") c.font = value(i, a);
            else if (a == "--check") {
                while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) c.check.push_back(argv[++i]);
                if (c.check.empty()) throw std::invalid_argument("--check needs at least one file");
            } else if (a.rfind("--", 0) == 0) throw std::invalid_argument("unknown option " + a);
            else c.rest.push_back(a);
        }
        if (c.dt <= 0.0f || c.dt > 1.0f) throw std::invalid_argument("--dt must be in (0, 1]");
        if (c.frames && *c.frames < 0) throw std::invalid_argument("--frames must not be negative");
        if (c.headless && !c.screenshot.empty())
            throw std::invalid_argument("--screenshot needs the window; leave out --headless");
    } catch (const std::invalid_argument& e) {
        c.error = e.what();
    } catch (const std::out_of_range&) {
        c.error = "a number on the command line is out of range";
    }
    if (c.error.empty() && c.dataDir.empty()) c.dataDir = defaultDataDir();
    return c;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velbrook";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/velbrook";
    return "velbrook-data";
}

}  // namespace vb
