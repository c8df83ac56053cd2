/*
 * Runs the start of a mission when a vehicle enters the zone. The trigger handler picks one of two
 * sequences by the current mission number; these show the panel, park the zone and activate the
 * mission's end object, with a wait between steps. SitGirls links the passenger sequence to
 * onFrame, which moves the group while the flag is set.
 */
#include "missions/zones/MissionStartScript.h"

#include "missions/manager/CustomGameManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr int kWalkingPassengers = 3;
constexpr float kBoardingTime = 2.0f;

CustomGameManager* manager() {
    return CustomGameManager::Instance.get();
}

void activate(vb::Entity* entity) {
    if (entity) entity->setActive(true);
}
void showPanel() {
    if (CustomGameManager* m = manager()) activate(m->ShowHidePanel.get());
}
void armEndZone(int mission) {
    if (CustomGameManager* m = manager()) activate(CustomGameManager::entryFor(m->MissionEndObject, mission));
}
}  // namespace

void MissionStartScript::describe(vb::TypeInfo<MissionStartScript>& t) {
    t.field("Girls", &MissionStartScript::Girls)
        .field("SitGirls", &MissionStartScript::SitGirls)
        .field("minimapMarker", &MissionStartScript::minimapMarker);
}

// The flag is also a described field, so this clears a value set from outside before it could
// start the walk early.
void MissionStartScript::onFirstRun() {
    SitGirls = false;
}

// Moves the group as a whole, not the single children, by at most 0.1 units a frame: 60 frames
// cover 6 units.
void MissionStartScript::onFrame() {
    if (!SitGirls) return;
    if (vb::Entity* girls = Girls.get()) {
        vb::Transform& t = girls->transform();
        t.position(vb::math::moveTowards(t.position(), transform().position(), kPassengerStep));
    }
}

void MissionStartScript::onTriggerEnter(vb::Collider& other) {
    if (!other.entity().compareTag("Vehicle")) return;
    if (CustomGameManager::currentMissionNumber == 3)
        start("PassengersBoard", PassengersBoard());
    else
        start("VehicleArrived", VehicleArrived());
}

vb::Sequence MissionStartScript::VehicleArrived() {
    int mission = CustomGameManager::currentMissionNumber;
    if (mission == 0) {
        showPanel();
        moveToParent();
        switchOff();
        co_await vb::seconds(0);
        armEndZone(0);
    } else if (mission == 2) {
        moveToParent();
        // Comes before the wait, so the trigger volume is already off while the sequence is
        // suspended and the end object still inactive.
        switchOff();
        co_await vb::seconds(0);
        vb::log("THIS MISSION IS EXECUTING");
        armEndZone(2);
    } else {
        vb::log("Do Noting");
    }
}

vb::Sequence MissionStartScript::PassengersBoard() {
    walkPassengers();
    SitGirls = true;
    // Unlike the other missions, the end object is armed on arrival, ahead of the two-second wait.
    armEndZone(3);
    co_await vb::seconds(kBoardingTime);
    showPanel();
    moveToParent();
    // The passengers stop where they are once the zone is gone; the rest of this step still runs.
    entity().setActive(false);
    switchOff();
    vb::log("Mission 3 is Executing");
}

void MissionStartScript::walkPassengers() {
    vb::Entity* girls = Girls.get();
    if (!girls) return;
    const auto& children = girls->children();
    for (size_t i = 0; i < children.size() && i < kWalkingPassengers; ++i)
        if (auto* animator = children[i]->getComponent<vb::AnimationController>()) animator->play("Walk");
}

// Without an anchor the zone keeps its place and parent, but the callers carry on with their
// remaining steps.
void MissionStartScript::moveToParent() {
    vb::Entity* anchor = engine().findWithTag("Parent");
    if (!anchor) {
        vb::log("MissionStartScript on \"" + entity().name() +
                "\": no active entity tagged \"Parent\"; the zone stays");
        return;
    }
    transform().position(anchor->transform().position());
    entity().setParent(anchor);
}

// Looks for a SphereCollider in particular, so the zone must use that shape for its trigger to go
// off.
void MissionStartScript::switchOff() {
    if (auto* volume = getComponent<vb::SphereCollider>()) volume->enabled(false);
    if (vb::Component* marker = minimapMarker.get()) marker->enabled(false);
}
