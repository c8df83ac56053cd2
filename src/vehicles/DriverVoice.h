#pragma once
// A thrown-out driver's lines: one clip picked at random from a list and spoken on his audio source.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"

namespace vb {
class AudioSource;
}

// Plays a random clip of the list on the source and returns its length in seconds (0 for an empty
// list, which says nothing).
float sayOneOf(vb::AudioSource& voice, const std::vector<vb::Asset<vb::AudioClip>>& clips);
