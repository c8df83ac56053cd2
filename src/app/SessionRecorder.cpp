/*
 * Turns SDL events into lines of the input script and writes them out while a session runs. open()
 * writes the header, event() writes whatever lineFor() makes of an event, checksum() puts state
 * sums between them, and finish() adds the end line and closes the file. lineFor() must see the
 * events once each and in order, because mouse lines are steps from the last recorded position and
 * touch lines use ids that live as long as the finger is down. A write error stays in the stream,
 * and only open() and finish() report it.
 */
#include "app/SessionRecorder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/StateChecksum.h"

namespace vb {

namespace {

using ojson = nlohmann::ordered_json;

std::string keyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    // Only names that read back as the same key; anything else the script could not replay.
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) == code ? name : std::string();
}

// Null for the other buttons, which makes lineFor() leave the click out.
const char* mouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "left";
        case SDL_BUTTON_RIGHT:
            return "right";
        case SDL_BUTTON_MIDDLE:
            return "middle";
        default:
            return nullptr;
    }
}

// SDL's range is not symmetric: -32768 / 32767 lies just below -1 and is clamped. Sticks keep -1
// to 1, triggers 0 to 1.
double padValue(const SDL_ControllerAxisEvent& a) {
    bool trigger = a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return std::clamp(double(a.value) / 32767.0, trigger ? 0.0 : -1.0, 1.0);
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::filesystem::path& file,
                                                       const InputScript::Recorded& header,
                                                       std::string& error) {
    auto recorder = std::make_unique<SessionRecorder>(header.dt);
    recorder->file_ = file;
    recorder->out_.open(file, std::ios::binary | std::ios::trunc);
    recorder->out_ << headerLine(header) << '\n';
    // Without the flush the header could still sit in the buffer, and a file that cannot be
    // written would pass the check below.
    recorder->out_.flush();
    if (!recorder->out_) {
        error = file.string() + ": cannot write the recording";
        return nullptr;
    }
    return recorder;
}

std::string SessionRecorder::headerLine(const InputScript::Recorded& h) {
    return ojson{{"build", h.build}, {"dt", h.dt}, {"seed", h.seed}, {"scene", h.scene}}.dump();
}

std::string SessionRecorder::at(int64_t frame, const ojson& body) const {
    // t to full precision, so it reads back as exactly this frame.
    ojson line{{"t", double(frame) * dt_}};
    // The ordered JSON keeps t first and the body's fields in their order: frame 50 at a dt of
    // 0.02 starts with a t of 1.0.
    for (const auto& [field, value] : body.items()) line[field] = value;
    return line.dump();
}

std::optional<std::string> SessionRecorder::pointerMove(int64_t frame, int x, int y) {
    if (x == mouseX_ && y == mouseY_) return std::nullopt;
    // The script moves the pointer by steps: from (300, 200) to (310, 180) the line holds [10,
    // -20]. The stored position may change only after this.
    std::string line = at(frame, ojson{{"mouse", {x - mouseX_, y - mouseY_}}});
    mouseX_ = x;
    mouseY_ = y;
    return line;
}

int SessionRecorder::scriptFinger(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end() || !allocate) return it == fingers_.end() ? -1 : it->second;
    // Takes the lowest id no finger holds. With 0 and 1 down, lifting 0 makes the next new finger
    // 0 again, while 1 keeps its id.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    return fingers_[sdlFinger] = id;
}

std::optional<std::string> SessionRecorder::lineFor(int64_t frame, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = keyName(e.key.keysym.sym);
            // A key without a usable name is dropped on press and release alike, so no half of a
            // pair is left in the script.
            if (e.key.repeat || name.empty()) return std::nullopt;
            return at(frame, ojson{{"key", name}, {"down", e.type == SDL_KEYDOWN}});
        }
        case SDL_MOUSEMOTION:
            // Returns before pointerMove(), so a made-up move does not shift the position that
            // later steps are measured from.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return pointerMove(frame, e.motion.x, e.motion.y);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const char* name = mouseButtonName(e.button.button);
            if (!name || e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The script presses buttons where the pointer is, so it goes there first.
            std::string line = pointerMove(frame, e.button.x, e.button.y).value_or("");
            // The result may hold two lines, the move and then the button; event() adds the
            // newline after the last one.
            if (!line.empty()) line += '\n';
            return line + at(frame, ojson{{"button", name}, {"down", e.type == SDL_MOUSEBUTTONDOWN}});
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis));
            if (!name) return std::nullopt;
            return at(frame, ojson{{"pad", name}, {"value", padValue(e.caxis)}});
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            if (!name) return std::nullopt;
            return at(frame, ojson{{"pad", name}, {"down", e.type == SDL_CONTROLLERBUTTONDOWN}});
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            // Only a press may claim an id. A move or lift of a finger whose press was not
            // recorded gets -1 and is left out.
            int id = scriptFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return std::nullopt;
            const char* phase = e.type == SDL_FINGERDOWN     ? "down"
                                : e.type == SDL_FINGERMOTION ? "move"
                                                             : "up";
            // The id was read above, so the lift's own line still carries it; from here on a new
            // finger may take it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return at(frame, ojson{{"touch", id},
                                   {"phase", phase},
                                   {"x", std::clamp(double(e.tfinger.x), 0.0, 1.0)},
                                   {"y", std::clamp(double(e.tfinger.y), 0.0, 1.0)}});
        }
        case SDL_WINDOWEVENT:
            // Of all window events only the two focus changes are recorded.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                return std::nullopt;
            return at(frame, ojson{{"focus", e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED}});
        default:
            return std::nullopt;
    }
}

void SessionRecorder::event(int64_t frame, const SDL_Event& e) {
    // The line may wait in the stream's buffer until the next checksum() flushes it.
    if (auto line = lineFor(frame, e)) out_ << *line << '\n';
}

void SessionRecorder::checksum(int64_t frame, uint64_t sum) {
    out_ << ojson{{"frame", frame}, {"checksum", checksumText(sum)}}.dump() << '\n';
    out_.flush();  // a session that crashes keeps what it recorded
}

bool SessionRecorder::finish(int64_t frames, std::string& error) {
    // Here the frame is the number of frames the session ran, not the frame of an event.
    out_ << ojson{{"frame", frames}, {"end", true}}.dump() << '\n';
    // Close before checking: it writes the rest of the buffer, and a failure there or in any
    // earlier write shows in the stream's state.
    out_.close();
    if (!out_) {
        error = file_.string() + ": cannot write the recording";
        return false;
    }
    return true;
}

}  // namespace vb
