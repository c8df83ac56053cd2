/*
 * Swaps the game's sound output between a silent one and an OpenAL device. The output pointer is
 * kept non-null, so sources can call it without a check.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Log.h"

namespace vb {

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<SilentOutput>();
    // Only a source's own clip is carried over; one-shots under way are not restarted.
    for (AudioSource* source : engine().findAll<AudioSource>())
        if (source->playingClip() && source->clip) output_->resume(*source, *source->clip, source->time());
}

bool AudioSystem::openDevice(const char* deviceName) {
    if (output_->audible()) return true;
    std::string why;
    auto device = OpenAlOutput::open(deviceName, why);
    if (!device) {
        if (!toldSilent_) log("No sound device (" + why + "): the game runs silent.");
        toldSilent_ = true;
        return false;
    }
    setOutput(std::move(device));
    return true;
}

// Dropping the old output here closes its device.
void AudioSystem::shutdown() {
    output_ = std::make_unique<SilentOutput>();
}

}  // namespace vb
