#pragma once
// Owns the sound output. Headless runs and machines without a device use the silent one.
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
    virtual void update() {}  // once a frame: volume, pitch and mute of live sources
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
    void setOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
    void afterLateFrame(float) override { output_->update(); }

private:
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace vb
