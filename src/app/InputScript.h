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
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vb {

class InputScript {
public:
    // Nullopt with one line naming the file, the line and the field when the script is bad.
    static std::optional<InputScript> load(const std::filesystem::path& file, float frameTime,
                                           std::string& error);
    static std::optional<InputScript> parse(const std::string& text, const std::string& fileName,
                                            float frameTime, std::string& error);

    // Hands the events of that frame, in file order, to the feed.
    void deliver(int64_t frame, const std::function<void(const SDL_Event&)>& feed) const;

    size_t size() const { return events_.size(); }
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
};

}  // namespace vb
