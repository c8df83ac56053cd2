/*
 * Watches a loaded vehicle from two callbacks. The frame callback takes an agent through his ride:
 * in reach, picked up, dropped, with PickAgent doing the actual handling. The physics callback
 * compares the body's velocity with that of the step before and checks its tilt, and either sign
 * of an accident ends in lose(). Both share agentAboard_, which separates an agent merely in reach
 * from one being carried, since PickAgent keeps both in _box.
 */
#include "missions/pickup/CarrierGuard.h"

#include <cmath>

#include "missions/manager/CustomGameManager.h"
#include "missions/pickup/AgentPick.h"
#include "missions/pickup/PickAgent.h"
#include "missions/pickup/PickupBox.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/RigidBody.h"

namespace {
// The carrier may sit below the vehicle, so the body is looked up at the root; null when the root
// has none.
vb::RigidBody* bodyOf(vb::Entity& e) {
    return e.root().getComponent<vb::RigidBody>();
}

// A lost load ends the run: the mission's end zone, still open, must not pay for it afterwards.
void closeEndZone(CustomGameManager& manager) {
    // A negative mission number turns into a huge size_t and fails the range test below with the
    // numbers that are too high.
    auto mission = static_cast<size_t>(CustomGameManager::currentMissionNumber);
    if (mission >= manager.MissionEndObject.size()) return;
    if (vb::Entity* end = manager.MissionEndObject[mission].get()) end->setActive(false);
}
}  // namespace

void CarrierGuard::describe(vb::TypeInfo<CarrierGuard>& t) {
    t.field("CrashSpeed", &CarrierGuard::CrashSpeed)
        .field("TipAngle", &CarrierGuard::TipAngle)
        .field("BoardingSpeed", &CarrierGuard::BoardingSpeed)
        .field("AgentReach", &CarrierGuard::AgentReach);
}

void CarrierGuard::onFirstRun() {
    boxes_ = getComponent<PickupBox>();
    agents_ = getComponent<PickAgent>();
}

// A box counts as soon as it is held, but an agent in _box may still be standing in the street, so
// he counts once he is aboard.
bool CarrierGuard::loaded() const {
    if (PickupBox* b = boxes_.get(); b && b->_box) return true;
    return agentAboard_ && agents_ && agents_->_box;
}

void CarrierGuard::onFrame() {
    PickAgent* agents = agents_.get();
    if (!agents) return;
    // A car driven up to the agent has him in reach even when its trigger volume, moving with the car's
    // body, reports no meeting with his static collider.
    if (!agents->_box && !agentAboard_ && !finished_)
        if (vb::Entity* agent = engine().findWithTag("Agent");
            agent &&
            glm::distance(agent->transform().position(), entity().transform().position()) <= AgentReach)
            agents->_box = agent;
    if (!agents->_box) return;
    // Without a body the speed is taken as 0, which passes the boarding test.
    vb::RigidBody* body = bodyOf(entity());
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    if (!agentAboard_ && speed <= BoardingSpeed) {
        agentAboard_ = true;
        agents->PickedItem();
        return;
    }
    // He must have finished his walk and taken the seat before a drop is considered. tempDes is
    // tested for null first, because two empty references would otherwise compare equal.
    AgentPick* agent = agents->_box->getComponent<AgentPick>();
    bool seated = agent && agent->canSit;
    if (agentAboard_ && seated && agents->tempDes && agents->tempDes == agents->DestinationPoint) {
        agents->DropedItem();
        agentAboard_ = false;
        // The dropped agent lingers near the car until he is destroyed; finished_ keeps the
        // distance search above from taking him in again.
        finished_ = true;
    }
}

void CarrierGuard::onPhysicsStep() {
    vb::RigidBody* body = bodyOf(entity());
    if (!body) return;
    vb::Vec3 velocity = body->velocity();
    vb::Vec3 up = entity().root().transform().rotation() * vb::Vec3(0, 1, 0);
    // This is the length of the velocity change, not the change in speed: going from 5 m/s forward
    // to 5 m/s backward gives 10 and counts as a crash at the default 9.
    bool crashed = glm::length(velocity - lastVelocity_) >= CrashSpeed;
    // up.y is the cosine of the tilt. With the default 70 degrees the limit is about 0.34, so a
    // vehicle leaning 80 degrees, at about 0.17, is tipped.
    bool tipped = up.y < std::cos(glm::radians(TipAngle));
    // Stored on empty runs too, so a load taken later is not judged against an old velocity.
    lastVelocity_ = velocity;
    if (loaded() && (crashed || tipped)) lose();
}

// Each carrier ignores the call when its _box is empty. Both are empty afterwards, so loaded()
// turns false and the next step of the same crash does not fail the mission again.
void CarrierGuard::lose() {
    if (PickupBox* b = boxes_.get()) b->FailedToDeliver();
    if (PickAgent* a = agents_.get()) a->FailedToDeliver();
    agentAboard_ = false;
    finished_ = true;
    if (CustomGameManager* m = CustomGameManager::Instance.get()) {
        closeEndZone(*m);
        m->GameOverFunction();
    }
}
