/*
 * Replaces the source's clip with one drawn from the list and starts it; an unset entry reports 0
 * seconds.
 */
#include "vehicles/DriverVoice.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

float sayOneOf(vb::AudioSource& voice, const std::vector<vb::Asset<vb::AudioClip>>& clips) {
    if (clips.empty()) return 0.0f;
    const auto& clip = clips[size_t(vb::Random::shared().range(0, int(clips.size())))];
    voice.clip = clip;
    voice.play();
    return clip ? clip->length() : 0.0f;
}
