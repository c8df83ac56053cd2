#pragma once
// velbrook --record FILE: every input event of a session, a person's or the bot's, written as it reaches
// the game, in the --input format, so the file replays the session. The header names the build, frame
// time, seed and first scene; a state checksum follows every kChecksumEvery frames and an end line
// says how long the session ran (see InputScript.h).
//
// Events the script format cannot carry are left out: key repeats (the game ignores them), mouse moves
// and clicks made up from a touch and touches made up from the mouse (the game drops them), and the
// mouse wheel.
#include <SDL2/SDL_events.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/InputScript.h"

namespace vb {

class SessionRecorder {
public:
    static constexpr int64_t kChecksumEvery = 30;

    // Nullptr with a line naming the file when it cannot be written.
    static std::unique_ptr<SessionRecorder> open(const std::filesystem::path& file,
                                                 const InputScript::Recorded& header, std::string& error);

    // The line for an event fed on that frame, or nothing for one the format leaves out.
    std::optional<std::string> lineFor(int64_t frame, const SDL_Event& e);

    void event(int64_t frame, const SDL_Event& e);
    void checksum(int64_t frame, uint64_t sum);
    // The end line, after the last frame stepped. False with a line when the file could not be written.
    bool finish(int64_t frames, std::string& error);

    static std::string headerLine(const InputScript::Recorded& header);

    explicit SessionRecorder(double dt) : dt_(dt) {}

private:
    std::string at(int64_t frame, const nlohmann::ordered_json& body) const;
    std::optional<std::string> pointerMove(int64_t frame, int x, int y);
    int scriptFinger(int64_t sdlFinger, bool allocate);

    double dt_;
    std::filesystem::path file_;
    std::ofstream out_;
    int mouseX_ = InputScript::kMouseStartX, mouseY_ = InputScript::kMouseStartY;
    std::map<int64_t, int> fingers_;
};

}  // namespace vb
