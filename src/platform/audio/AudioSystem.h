#pragma once
// Owns the sound output. Headless runs and machines without a device use the silent one; a windowed
// run asks for the device with openDevice().
#include <memory>

#include "platform/core/System.h"

namespace vb {

class AudioSource;
struct AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) = 0;
    virtual void stop(const AudioSource& source) = 0;
    // Picks up a source that was already playing before this output existed.
    virtual void resume(const AudioSource& source, const AudioClip& clip, float atSeconds) {
        (void)atSeconds;
        play(source, clip, 1.0f, false);
    }
    virtual void update() {}  // once a frame: volume, pitch and mute of live sources
    virtual bool audible() const { return false; }
};

class SilentOutput : public AudioOutput {
public:
    void play(const AudioSource&, const AudioClip&, float, bool) override {}
    void stop(const AudioSource&) override {}
};

class AudioSystem : public System {
public:
    explicit AudioSystem(Engine& engine) : System(engine), output_(std::make_unique<SilentOutput>()) {}
    AudioOutput& output() { return *output_; }
    // Replaces the output; sources that are playing carry on in the new one from where they are.
    void setOutput(std::unique_ptr<AudioOutput> output);
    // Opens the sound device (null: the system default). Without one the game stays silent and says so
    // once. Returns whether sound goes out.
    bool openDevice(const char* deviceName = nullptr);

    void afterLateFrame(float) override { output_->update(); }
    void shutdown() override;

private:
    std::unique_ptr<AudioOutput> output_;
    bool toldSilent_ = false;
};

}  // namespace vb
