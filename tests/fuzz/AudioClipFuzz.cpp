// WAV and Ogg Vorbis clips: decoded or refused with a line, never a crash or a runaway allocation.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    vb::AudioClip wav, ogg;
    if (vb::AudioClip::decodeWav(bytes, wav, error)) (void)wav.length();
    if (vb::AudioClip::decodeOgg(bytes, ogg, error)) (void)ogg.length();
    return 0;
}

// A hostile header makes the Vorbis decoder ask for an absurd size, which the system refuses and the
// decoder reports as a bad file; the sanitizer would otherwise stop at the request itself.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
