#pragma once
// Holds every sound source of a scene to the player's switches: the scene's music plays only while
// "PlayMusics" is on, and every other source (the effects) is heard only while "PlaySounds" is on and
// the settings screen's "sound" is 0. Music is started and stopped; effects are muted and given back
// their own mute when sound returns. The run report gets an "audio" block with what plays and is heard.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

class SoundRouter : public vb::Component {
public:
    static void describe(vb::TypeInfo<SoundRouter>& t);

    std::vector<vb::Ref<vb::AudioSource>> music;  // the scene's music; every other source is an effect

    static bool musicWanted();
    static bool effectsWanted();

    void onCreate() override;
    void onLateFrame() override;
    void onDestroy() override;

private:
    bool isMusic(const vb::AudioSource& source) const;
    void holdMusic(bool wanted);
    void holdEffects(bool wanted);
    std::vector<vb::Ref<vb::AudioSource>> silenced_;  // effects this router muted
    int reportId_ = 0;
};
