// Scripted input (velbrook --input FILE): parsed into events or refused with a line naming the line and
// field, never a crash; the events it accepts are delivered frame by frame.
#include <cstdint>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = vb::InputScript::parse(text, "fuzz.jsonl", 1.0f / 60.0f, error);
    if (script && script->lastFrame() < 100000)
        for (int64_t frame = 0; frame <= script->lastFrame(); ++frame)
            script->deliver(frame, [](const SDL_Event&) {});
    return 0;
}
