/*
 * Checks the decoded audio that ships with the game and the decoder's answers to bad input. The
 * stock clips are loaded through the asset system of a TestWorld, while the WAV and Ogg decoders
 * are called directly on byte vectors, so a decoding failure can be told from a loading one. WAV
 * input is built in memory by a helper; the Ogg test reads a real file from the source tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

struct StockClip {
    const char* path;
    float minLength, maxLength;
};

// Gives the loudest sample as a fraction of full scale, and 0 for an empty clip. Working in int
// lets -32768 become 32768, which int16_t cannot hold.
float peakOf(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return static_cast<float>(peak) / 32767.0f;
}

// Builds a mono 22050 Hz WAV with dataBytes of zeroed payload. declaredData is what the data chunk
// claims to hold, kept separate so that a test can make the header lie. Numbers are copied in host
// byte order, so this needs a little-endian machine.
std::vector<uint8_t> wavHeader(uint16_t format, uint16_t bits, uint32_t dataBytes, uint32_t declaredData) {
    std::vector<uint8_t> b;
    auto put = [&](const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    // The 36 is what follows the RIFF size field before the payload: 4 for WAVE, 24 for the fmt
    // chunk and 8 for the data chunk's header.
    put("RIFF", 4), u32(36 + dataBytes), put("WAVEfmt ", 8), u32(16), u16(format), u16(1), u32(22050);
    u32(22050 * bits / 8), u16(bits / 8), u16(bits), put("data", 4), u32(declaredData);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

}  // namespace

TEST(AudioClip, StockClipsAreThereAudibleAndUnclipped) {
    TestWorld world;
    const StockClip clips[] = {
        {"audio/click.wav", 0.02f, 0.2f},  {"audio/engine_hum.wav", 0.9f, 2.0f},
        {"audio/gunshot.wav", 0.3f, 1.0f}, {"audio/door.wav", 0.3f, 1.0f},
        {"audio/plea.wav", 0.8f, 2.0f},    {"audio/death.wav", 0.6f, 2.0f},
    };
    for (const auto& c : clips) {
        std::string error;
        Asset<AudioClip> clip = world.engine().assets().load<AudioClip>(c.path, error);
        ASSERT_TRUE(clip) << c.path << ": " << error;
        EXPECT_GE(clip->length(), c.minLength) << c.path;
        EXPECT_LE(clip->length(), c.maxLength) << c.path;
        EXPECT_GT(peakOf(*clip), 0.3f) << c.path;
        EXPECT_LT(peakOf(*clip), 0.99f) << c.path;
    }
}

TEST(AudioClip, EngineHumLoopsWithoutASeam) {
    TestWorld world;
    Asset<AudioClip> hum = world.engine().assets().load<AudioClip>("audio/engine_hum.wav");
    ASSERT_TRUE(hum);
    const auto& s = hum->samples;
    // A loop plays the first sample right after the last one, so that step may be no larger than
    // the biggest step inside the clip, or it would be heard as a click.
    int jump = std::abs(int(s.front()) - int(s.back()));
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
    EXPECT_LE(jump, largestStep);
}

TEST(AudioClip, BrokenWavFilesSayWhy) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // Each header breaks one rule and keeps to the others, so the message shows which check
    // refused it. The last one claims 4000 bytes but carries 8.
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a WAV file"},
        {wavHeader(3, 16, 8, 8), "only PCM"},
        {wavHeader(1, 24, 9, 9), "8 or 16-bit"},
        {wavHeader(1, 16, 8, 4000), "runs past the end"},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(AudioClip::decodeWav(c.bytes, clip, error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::decodeWav(wavHeader(1, 16, 8, 8), clip, error)) << error;
    // 8 bytes of 16-bit mono make 4 samples.
    EXPECT_EQ(clip.samples.size(), 4u);
    EXPECT_FALSE(AudioClip::decodeOgg({'O', 'g', 'g', 'S', 0, 0}, clip, error));
}

TEST(AudioClip, AnOggFileDecodesWithinTheDecodersOwnMemory) {
    std::ifstream in(TestWorld::sourceDir() / "tests/fuzz/corpus/audio_clip/tone.ogg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that failed to open also reads as empty, so this reports a missing fixture before the
    // decoder gets blamed.
    ASSERT_FALSE(bytes.empty());
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::decodeOgg(bytes, clip, error)) << error;
    EXPECT_GT(clip.samples.size(), 100u);
    EXPECT_GT(clip.sampleRate, 0);
    EXPECT_GE(clip.channels, 1);
    // Cut short inside its audio, it keeps what decoded; cut inside its headers, it is refused.
    bytes.resize(bytes.size() / 8);
    EXPECT_FALSE(AudioClip::decodeOgg(bytes, clip, error));
}
