/*
 * Keeps an AI rider on a motorbike by copying the seat's pose to him every frame while driving is
 * set. getOff_Die ends that, puts him at the handle and starts the sequence that lets him talk,
 * cry out and disappear. DestroyCarAfterUse is separate and removes the bike itself.
 */
#include "vehicles/BikeComponents.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/AIContoller.h"
#include "vehicles/DriverVoice.h"

using namespace vb;

void BikeComponents::describe(TypeInfo<BikeComponents>& t) {
    t.field("handleTrigger", &BikeComponents::handleTrigger)
        .field("sitPoint", &BikeComponents::sitPoint)
        .field("driver", &BikeComponents::driver)
        .field("deathSoundClips", &BikeComponents::deathSoundClips)
        .field("dialogue", &BikeComponents::dialogue)
        .field("driving", &BikeComponents::driving)
        .field("cameraViewSetting", &BikeComponents::cameraViewSetting)
        .field("DestroyedAfterUSe", &BikeComponents::DestroyedAfterUSe)
        .method("getOff_Die", &BikeComponents::getOff_Die)
        .method("DestroyCarAfterUse", &BikeComponents::DestroyCarAfterUse);
}

void BikeComponents::onCreate() {
    driving = true;
    Entity* d = driver.get();
    if (auto* anim = d ? d->getComponentInChildren<AnimationController>(true) : nullptr) {
        Anim = anim;
        anim->setBool("Driving", true);
    }
    entity().setParent(nullptr, true);
}

void BikeComponents::onFrame() {
    Entity* d = driver.get();
    Entity* seat = sitPoint.get();
    if (d && seat && driving)
        d->transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
}

void BikeComponents::getOff_Die() {
    // Later calls stop here, so the rider's sequence is not restarted halfway through his line.
    if (!driving) return;
    // Cleared before he is moved, otherwise the next onFrame would put him back on the saddle.
    driving = false;
    stopAll();
    start("playEngineSound", playEngineSound());
    // Off the saddle at once, so the player does not sit down inside him while he talks.
    Entity* d = driver.get();
    if (Entity* handle = handleTrigger.get(); d && handle)
        d->transform().position(handle->transform().position());
    if (AnimationController* anim = Anim.get()) anim->setBool("Driving", false);
}

void BikeComponents::DestroyCarAfterUse() {
    // isDestroyed makes this count once, however often it is called.
    if (!DestroyedAfterUSe || isDestroyed) return;
    isDestroyed = true;
    if (AIContoller* m = AIContoller::manager) m->currentVehicles = std::max(0, m->currentVehicles - 1);
    engine().destroy(entity(), 5.0f);
}

Sequence BikeComponents::playEngineSound() {
    Entity* d = driver.get();
    AudioSource* voice = d ? d->getComponentInChildren<AudioSource>(true) : nullptr;
    if (voice) co_await seconds(sayOneOf(*voice, dialogue));
    // The rider may have been destroyed during the wait, so he and his voice are looked up afresh.
    // His ten seconds start here, after the line.
    if ((d = driver.get())) {
        if ((voice = d->getComponentInChildren<AudioSource>(true))) sayOneOf(*voice, deathSoundClips);
        engine().destroy(*d, 10.0f);
        d->setParent(nullptr, true);
    }
    driver = {};
}
