#include "platform/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb/stb_vorbis.h>

namespace vb {

float AudioClip::length() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0f;
    return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
           static_cast<float>(sampleRate);
}

static uint32_t le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
static uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool AudioClip::decodeWav(const std::vector<uint8_t>& b, AudioClip& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(b.data() + at + 4);
        const uint8_t* body = b.data() + at + 8;
        if (size > b.size() - at - 8) {
            error = "WAV chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != 1) {
                error = "only PCM WAV files are supported";
                return false;
            }
            out.channels = le16(body + 2);
            out.sampleRate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!haveFormat || (bits != 16 && bits != 8) || out.channels < 1 || out.sampleRate < 1) {
                error = "WAV data before a usable format (8 or 16-bit PCM)";
                return false;
            }
            size_t count = bits == 16 ? size / 2 : size;
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i)
                out.samples[i] = bits == 16 ? static_cast<int16_t>(le16(body + 2 * i))
                                            : static_cast<int16_t>((int(body[i]) - 128) << 8);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    error = "WAV file has no data";
    return false;
}

bool AudioClip::decodeOgg(const std::vector<uint8_t>& b, AudioClip& out, std::string& error) {
    short* data = nullptr;
    int channels = 0, rate = 0;
    int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &data);
    if (frames < 0 || !data) {
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(data, data + static_cast<size_t>(frames) * channels);
    std::free(data);
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::loadAsset(const AssetRequest& request, std::string& error) {
    std::ifstream in(request.file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    std::string why;
    if (!(isOgg ? decodeOgg(bytes, *clip, why) : decodeWav(bytes, *clip, why))) {
        error = "assets/" + request.path + ": " + why;
        return nullptr;
    }
    return clip;
}

}  // namespace vb
