// velbrook: plays the game from build index 0, or checks scene files.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Registrations.h"
#include "platform/content/ContentChecker.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/render/RunWindowed.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace {

// Parses the command line and takes one of three ways: checking scene files, running the prefs
// command, or playing a scene. Checking and playing each build their own Engine from the same
// options and registrations. A windowed game is handed to the renderer's loop, while a headless
// one is stepped here until a signal, the engine quitting, or a frame or time limit ends it. A
// command line that can't be used exits with 2.
volatile std::sig_atomic_t interrupted = 0;
void onSignal(int) {
    // Only sets the flag, as little else is allowed in a signal handler; the headless loop reads
    // it between frames, so a step is finished and engine.quit() still runs.
    interrupted = 1;
}

vb::EngineOptions engineOptions(const vb::CommandLine& cl) {
    vb::EngineOptions o;
    o.dataDir = cl.dataDir;
    o.seed = cl.seed;
    o.headless = cl.headless;
    return o;
}

int checkFiles(const vb::CommandLine& cl) {
    vb::Engine engine(engineOptions(cl), vb::allRegistrations());
    vb::ContentChecker checker(engine);
    int bad = 0;
    for (const auto& file : cl.check) {
        auto problems = checker.check(file);
        for (const auto& line : problems) std::printf("%s\n", line.c_str());
        // Adds one per file with problems, however many lines it printed.
        bad += !problems.empty();
    }
    return bad == 0 ? 0 : 1;
}

// Empty means index 0, digits alone an index ("3" is scene 3), and the rest a name, so "3a" or
// "-1" is looked up by name.
bool startScene(vb::SceneManager& scenes, const std::string& which) {
    const vb::SceneEntry* entry = nullptr;
    if (which.empty())
        entry = scenes.byIndex(0);
    else if (which.find_first_not_of("0123456789") == std::string::npos)
        entry = scenes.byIndex(std::stoi(which));
    else
        entry = scenes.byName(which);
    if (!entry) {
        vb::log("No scene \"" + (which.empty() ? std::string("0") : which) +
                "\" in assets/scenes/build.json");
        return false;
    }
    return scenes.loadNow(*entry);
}

int play(const vb::CommandLine& cl) {
    vb::Log::echo(true);
    std::filesystem::create_directories(cl.dataDir);
    vb::Engine engine(engineOptions(cl), vb::allRegistrations());
    if (!startScene(*engine.system<vb::SceneManager>(), cl.scene)) return 1;
    if (!cl.headless) {
        vb::WindowOptions w;
        w.fullscreen = cl.fullscreen;
        w.fontFile = cl.font;
        w.screenshot = cl.screenshot;
        w.seconds = cl.seconds.value_or(0.0);
        w.frameTime = cl.dt;
        return vb::runWindowed(engine, w);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Bounded runs go as fast as they can; an open-ended run keeps to real time.
    bool paced = !cl.frames && !cl.seconds;
    auto next = std::chrono::steady_clock::now();
    for (int64_t frame = 0; !interrupted && !engine.quitting(); ++frame) {
        if (cl.frames && frame >= *cl.frames) break;
        // Time is frames times dt, not the clock: with dt 0.25 and seconds 1, frames 0 to 3 run
        // and frame 4 stops.
        if (cl.seconds && frame * static_cast<double>(cl.dt) >= *cl.seconds - 1e-9) break;
        engine.step(cl.dt);
        if (paced) {
            // Moves on from the last deadline, not from now, so one slow frame is caught up
            // instead of delaying all later ones.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<float>(cl.dt));
            std::this_thread::sleep_until(next);
        }
    }
    engine.quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vb::CommandLine cl = vb::CommandLine::parse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "velbrook: %s\n%s", cl.error.c_str(), vb::CommandLine::usage());
        return 2;
    }
    // Tested before the other words, so files to check win over a command.
    if (!cl.check.empty()) return checkFiles(cl);
    if (!cl.rest.empty() && cl.rest[0] == "prefs")
        return vb::runPrefsCommand(cl.rest, cl.dataDir, std::cout, std::cerr);
    if (!cl.rest.empty()) {
        std::fprintf(stderr, "velbrook: unknown command \"%s\"\n%s", cl.rest[0].c_str(),
                     vb::CommandLine::usage());
        return 2;
    }
    return play(cl);
}
