#pragma once
// A sound emitter. Playback follows the game clock, so "is it playing" answers the same with or
// without a sound device; the output (if any) only mirrors it.
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace vb {

class AudioSource : public Component {
public:
    static void describe(TypeInfo<AudioSource>& t);

    Asset<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void playOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const { return playing_ || oneShotLeft_ > 0.0f; }
    bool playingClip() const { return playing_; }  // the source's own clip, one-shots aside
    float time() const { return position_; }       // seconds into the clip

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    // Bumped on every play and stop, so an output can tell a restart from a long play.
    uint32_t generation() const { return generation_; }

private:
    void Play() { play(); }
    void Stop() { stop(); }
    bool playing_ = false;
    float position_ = 0.0f;
    float oneShotLeft_ = 0.0f;
    uint32_t generation_ = 0;
};

void registerAudioTypes(Registry& registry);

}  // namespace vb
