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
