#pragma once
// Sound through OpenAL: each source's own clip gets one voice, one-shots get pooled voices of their own.
// Voices follow their source's volume, pitch, mute and loop every frame and end with it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Ref.h"

namespace vb {

class OpenAlOutput : public AudioOutput {
public:
    static constexpr size_t kMaxVoices = 48;

    // Null when no device can be opened; why says what failed.
    static std::unique_ptr<OpenAlOutput> open(const char* deviceName, std::string& why);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void play(const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) override;
    void stop(const AudioSource& source) override;
    void resume(const AudioSource& source, const AudioClip& clip, float atSeconds) override;
    void update() override;
    bool audible() const override { return true; }

    // What the device does for a source right now.
    struct VoiceState {
        bool playing = false;
        bool oneShot = false;
        bool looping = false;
        float gain = 0.0f;
        float pitch = 1.0f;
        float offset = 0.0f;  // seconds into the clip
    };
    std::vector<VoiceState> voicesOf(const AudioSource& source) const;
    size_t voicesInUse() const;

private:
    struct Voice {
        unsigned id = 0;  // the OpenAL source
        Ref<const AudioSource> owner;
        const AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        bool oneShot = false;
        uint64_t startedAt = 0;
    };
    struct Buffer {
        unsigned id = 0;
        const int16_t* samples = nullptr;
        size_t count = 0;
    };

    OpenAlOutput(void* device, void* context) : device_(device), context_(context) {}
    unsigned bufferFor(const AudioClip& clip);
    Voice* acquire();
    Voice* ownVoice(const AudioSource& source);
    void apply(Voice& voice, const AudioSource& source) const;
    void release(Voice& voice) const;
    bool inUse(const Voice& voice) const { return voice.clip != nullptr; }

    void* device_;
    void* context_;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    uint64_t plays_ = 0;
};

}  // namespace vb
