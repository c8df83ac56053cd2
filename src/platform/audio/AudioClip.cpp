/*
 * Turns WAV and Ogg Vorbis files into interleaved 16-bit samples with a channel count and a sample
 * rate. loadAsset reads the whole file, picks the decoder by its first four bytes and, on failure,
 * puts the asset path in front of the decoder's message. decodeWav walks the chunks itself;
 * decodeOgg checks the comment header with commentsFit, then hands the bytes to stb_vorbis with a
 * fixed block of memory.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <stb/stb_vorbis.h>

namespace vb {

// Samples are counted across channels: 88200 samples in 2 channels are 44100 frames, one second at
// 44100 Hz. An unset format gives 0 instead of dividing by zero.
float AudioClip::length() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0f;
    return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
           static_cast<float>(sampleRate);
}

// The top byte is widened before its shift, as 128 or more shifted by 24 would run into the sign
// of an int.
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
        // The loop condition guarantees at + 8 <= b.size(), so this subtraction cannot wrap.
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
            // A 16-bit chunk with an odd size loses its last byte: 5 bytes give 2 samples.
            size_t count = bits == 16 ? size / 2 : size;
            out.samples.resize(count);
            // 8-bit WAV is unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
            // 32512.
            for (size_t i = 0; i < count; ++i)
                out.samples[i] = bits == 16 ? static_cast<int16_t>(le16(body + 2 * i))
                                            : static_cast<int16_t>((int(body[i]) - 128) << 8);
            return true;
        }
        // Chunks are padded to an even length that the size field leaves out: 5 bytes of content
        // move on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    error = "WAV file has no data";
    return false;
}

namespace {

// Reads without a bounds check; callers first make sure that four bytes are left.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The decoder trusts the comment header's counts and lengths: a hostile file makes it write past what
// it allocated. Counts and lengths that cannot fit in the file are refused before it sees them.
bool commentsFit(const std::vector<uint8_t>& b) {
    static const uint8_t kComment[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    auto it = std::search(b.begin(), b.end(), std::begin(kComment), std::end(kComment));
    if (it == b.end()) return true;  // no header: the decoder refuses the file by itself
    size_t at = static_cast<size_t>(it - b.begin()) + sizeof kComment;
    // Compares before advancing, so at never passes the end and b.size() - at cannot wrap.
    auto take = [&](uint64_t bytes) {
        if (bytes > b.size() - at) return false;
        at += static_cast<size_t>(bytes);
        return true;
    };
    if (b.size() - at < 4) return false;
    // The sum covers the length field and its text; 4ull makes it 64 bits wide, so a length near
    // 2^32 does not wrap to a small one.
    if (!take(le32(b, at) + 4ull)) return false;  // the vendor string
    if (b.size() - at < 4) return false;
    uint64_t comments = le32(b, at);
    at += 4;
    // A comment takes at least its 4-byte length field, so 40 remaining bytes hold 10 at most.
    // This also bounds the loop.
    if (comments > (b.size() - at) / 4) return false;
    for (uint64_t i = 0; i < comments; ++i) {
        if (b.size() - at < 4) return false;
        if (!take(le32(b, at) + 4ull)) return false;
    }
    return true;
}

}  // namespace

bool AudioClip::decodeOgg(const std::vector<uint8_t>& b, AudioClip& out, std::string& error) {
    if (!commentsFit(b)) {
        error = "not a readable Ogg Vorbis file (its comment header does not fit)";
        return false;
    }
    // The decoder takes all its memory from this block: a hostile header that asks for gigabytes gets
    // "out of memory" at once, and what a failed open leaves behind goes with the block.
    constexpr int kDecoderMemory = 8 << 20;
    // Must outlive the decoder, which works inside it until stb_vorbis_close.
    auto memory = std::make_unique_for_overwrite<char[]>(kDecoderMemory);
    stb_vorbis_alloc block{memory.get(), kDecoderMemory};
    int why = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &why, &block);
    if (!decoder) {
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    std::vector<short> samples;
    short chunk[4096];
    for (;;) {
        // The 4096 counts shorts over the channels together, while the result counts frames:
        // stereo gives up to 2048 frames, stored as 4096 shorts.
        int frames = stb_vorbis_get_samples_short_interleaved(decoder, info.channels, chunk, 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk, chunk + static_cast<size_t>(frames) * info.channels);
    }
    stb_vorbis_close(decoder);
    if (samples.empty()) {
        error = "not a readable Ogg Vorbis file (no sound in it)";
        return false;
    }
    // out is written only from here on, so a failed decode leaves it untouched.
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.samples = std::move(samples);
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::loadAsset(const AssetRequest& request, std::string& error) {
    std::ifstream in(request.file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    // The size test comes first, so memcmp never reads past a shorter file. Whatever is not Ogg
    // goes to decodeWav, which refuses it without a RIFF header.
    bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    std::string why;
    if (!(isOgg ? decodeOgg(bytes, *clip, why) : decodeWav(bytes, *clip, why))) {
        error = "assets/" + request.path + ": " + why;
        return nullptr;
    }
    return clip;
}

}  // namespace vb
