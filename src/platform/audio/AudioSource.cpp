/*
 * Keeps a source's playback state on the game clock and passes each start and stop on to the
 * current AudioOutput. onFrame() moves the position and ends the clip by itself, without asking
 * the output, so the answers do not depend on a device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

static AudioOutput& output(Engine& e) {
    return e.system<AudioSystem>()->output();
}

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    position_ = 0.0f;
    ++generation_;
    output(engine()).play(*this, *clip, 1.0f, false);
}

void AudioSource::playOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Uses the same floor as the OpenAL output, so a pitch of 0 stretches a 1 second one-shot to
    // 100 seconds instead of dividing by zero.
    float rate = std::max(std::fabs(pitch), 0.01f);
    // Overlapping one-shots share one timer, which runs until the longest is over.
    oneShotLeft_ = std::max(oneShotLeft_, oneShot->length() / rate);
    output(engine()).play(*this, *oneShot, volumeScale, true);
}

void AudioSource::stop() {
    playing_ = false;
    oneShotLeft_ = 0.0f;
    position_ = 0.0f;
    ++generation_;
    output(engine()).stop(*this);
}

void AudioSource::onActivate() {
    if (playOnAwake) play();
}

void AudioSource::onDeactivate() {
    if (isPlaying()) stop();
}

void AudioSource::onFrame() {
    float advance = Time::deltaTime() * std::fabs(pitch);
    // Pitch was already counted when the timer was set, so it runs down in plain game seconds.
    oneShotLeft_ = std::max(0.0f, oneShotLeft_ - Time::deltaTime());
    if (!playing_ || !clip) return;
    position_ += advance;
    float length = clip->length();
    if (position_ < length) return;
    if (loop && length > 0.0f) {
        // Keeps the overshoot: 2.05 seconds into a 2 second loop becomes 0.05.
        position_ = std::fmod(position_, length);
    } else {
        playing_ = false;
        position_ = 0.0f;
    }
}

void registerAudioTypes(Registry& registry) {
    registry.add<AudioSource>();
    registry.system<AudioSystem>();
}

}  // namespace vb
