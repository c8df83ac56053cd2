/*
 * Ends a vehicle mission when a vehicle enters the zone: it shows the manager's panel, drops off
 * the load, waits, then reports completion. What is dropped depends on the current mission number.
 * A missing drop point or load is logged and does not hold up the completion.
 */
#include "missions/zones/MissionEndScript.h"

#include "missions/manager/CustomGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneBuilder.h"

namespace {
constexpr float kCompletionDelay = 2.0f;
constexpr int kPassengerMission = 3;
}  // namespace

void MissionEndScript::describe(vb::TypeInfo<MissionEndScript>& t) {
    t.field("girls", &MissionEndScript::girls);
}

void MissionEndScript::onTriggerEnter(vb::Collider& other) {
    if (arrived_ || !other.entity().compareTag("Vehicle")) return;
    // Set before the sequence starts, so a second vehicle entering during the two-second wait is
    // ignored.
    arrived_ = true;
    start("VehicleArrived", VehicleArrived());
}

vb::Sequence MissionEndScript::VehicleArrived() {
    if (CustomGameManager* m = CustomGameManager::Instance.get())
        if (vb::Entity* panel = m->ShowHidePanel.get()) panel->setActive(true);
    dropOff();
    co_await vb::seconds(kCompletionDelay);
    // The manager is looked up again, since it may have gone during the wait.
    if (CustomGameManager* m = CustomGameManager::Instance.get()) m->MissionCompletedFunction();
}

void MissionEndScript::dropOff() {
    vb::Entity* drop = engine().findWithTag("Drop");
    if (!drop) {
        vb::log("MissionEndScript on \"" + entity().name() +
                "\": no active entity tagged \"Drop\"; nothing dropped off");
        return;
    }
    vb::Vec3 at = drop->transform().position();
    // Mission 3 creates its passengers from the template at the drop point; the other missions
    // move the existing "FirstAid" entity there.
    if (CustomGameManager::currentMissionNumber == kPassengerMission) {
        if (!vb::instantiate(girls, at, vb::Quat(1, 0, 0, 0)))
            vb::log("MissionEndScript on \"" + entity().name() + "\": no passenger template to drop off");
    } else if (vb::Entity* firstAid = engine().findWithTag("FirstAid")) {
        firstAid->transform().position(at);
    } else {
        vb::log("MissionEndScript on \"" + entity().name() + "\": no active entity tagged \"FirstAid\"");
    }
}
