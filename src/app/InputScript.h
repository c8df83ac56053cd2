#pragma once
// Timed input for a run (velbrook --input FILE): one JSON object per line, at a time "t" in seconds
// since the start,
//   {"t": 1.0, "key": "W", "down": true}                  SDL key names
//   {"t": 1.2, "mouse": [dx, dy]}                          a relative move in window units, y down
//   {"t": 1.3, "button": "left", "down": true}             left, right or middle
//   {"t": 2, "pad": "leftx", "value": 0.8}                 SDL game controller axis
//   {"t": 2, "pad": "a", "down": true}                     SDL game controller button
//   {"t": 2, "touch": 1, "phase": "down", "x": 0.2, "y": 0.8}   screen fractions from the top-left
//   {"t": 3, "focus": false}                               the window loses (or, true, regains) focus
// Blank lines are skipped. Each line becomes the SDL event a real device would send, so it goes through
// the same translation as a person's input. Events are keyed by frame (t rounded to the fixed frame
// time), which makes a replay exact.
//
// A recorded session (velbrook --record) adds lines of its own:
//   {"build": "ID", "dt": 0.0166666675, "seed": 1, "scene": "Gameplay"}   the first line
//   {"frame": 59, "checksum": "0123456789abcdef"}         the world's state after that frame's step
//   {"frame": 3600, "end": true}                          how many frames the session ran
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vb {

class InputScript {
public:
    // What a recording carries besides its events.
    struct Recorded {
        std::string build;
        double dt = 0.0;
        uint64_t seed = 0;
        std::string scene;
        std::map<int64_t, std::string> checksums;  // by frame
        std::optional<int64_t> endFrame;
    };

    // Nullopt with one line naming the file, the line and the field when the script is bad.
    static std::optional<InputScript> load(const std::filesystem::path& file, float frameTime,
                                           std::string& error);
    static std::optional<InputScript> parse(const std::string& text, const std::string& fileName,
                                            float frameTime, std::string& error);

    // Hands the events of that frame, in file order, to the feed.
    void deliver(int64_t frame, const std::function<void(const SDL_Event&)>& feed) const;

    size_t size() const { return events_.size(); }
    const std::optional<Recorded>& recorded() const { return recorded_; }
    int64_t lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

    // Where relative mouse moves start, in window units (y down): the bottom-left corner of the default
    // window, which is where the game's input places the pointer before any device moved it, so the
    // first move reads as exactly its own delta.
    static constexpr int kMouseStartX = 0;
    static constexpr int kMouseStartY = 720;

private:
    struct Timed {
        int64_t frame;
        SDL_Event event;
    };
    std::vector<Timed> events_;  // sorted by frame, file order within a frame
    std::optional<Recorded> recorded_;
};

}  // namespace vb
