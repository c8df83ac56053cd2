#pragma once
// The boarding record of a motorbike: the handle point, the seat, how the chase camera frames it,
// and the AI rider kept on the saddle until the player takes the bike, when he is thrown off talking.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "vehicles/CameraViewSetting.h"

namespace vb {
class AnimationController;
}

class BikeComponents : public vb::Component {
public:
    static void describe(vb::TypeInfo<BikeComponents>& t);

    vb::Ref<vb::Entity> handleTrigger;
    vb::Ref<vb::Entity> sitPoint;
    vb::Ref<vb::Entity> driver;
    std::vector<vb::Asset<vb::AudioClip>> deathSoundClips;
    std::vector<vb::Asset<vb::AudioClip>> dialogue;
    bool driving = true;
    CameraViewSetting cameraViewSetting;
    bool DestroyedAfterUSe = false;

    vb::Ref<vb::AnimationController> Anim;
    bool isDestroyed = false;

    void getOff_Die();
    void DestroyCarAfterUse();

    void onCreate() override;
    void onFrame() override;

private:
    vb::Sequence playEngineSound();
};
