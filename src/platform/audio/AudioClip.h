#pragma once
// A decoded sound: 16-bit samples from a WAV or Ogg Vorbis file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace vb {

struct AudioClip {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved

    float length() const;  // seconds
    static std::shared_ptr<const AudioClip> loadAsset(const AssetRequest& request, std::string& error);
    static bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
    static bool decodeOgg(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
};

}  // namespace vb
