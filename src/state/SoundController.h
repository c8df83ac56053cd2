#pragma once
// The front end's background-music switch: two buttons, one music source and the "PlayMusics" flag.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

class SoundController : public vb::Component {
public:
    static void describe(vb::TypeInfo<SoundController>& t);

    vb::Ref<vb::AudioSource> mysource;  // the music the two buttons mute and unmute
    vb::Ref<vb::Entity> on;             // turns music on; shown while music is off
    vb::Ref<vb::Entity> off;            // turns music off; shown while music is on

    void MusicOn();
    void MusicOff();

    void onFirstRun() override;

private:
    void showButtons(bool musicPlaying);
};
