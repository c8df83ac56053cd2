/*
 * Carries an agent through pickup, ride and drop. The trigger only records who and what was met,
 * in _box and tempDes; another component decides when PickedItem() and DropedItem() are called.
 * AgentPick does the walking, sitting and standing out, while this code handles the parent, the
 * collider, the destination and the vehicle's used flag. An empty _box turns the three operations
 * into no-ops.
 */
#include "missions/pickup/PickAgent.h"

#include "missions/pickup/AgentPick.h"
#include "missions/pickup/CarrierVehicle.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {
// Seconds an agent's destination stays open after a drop, equal to the lifetime letGo() gives the
// dropped agent.
constexpr float kDisableDelay = 5.0f;

void setActive(const vb::Ref<vb::Entity>& e, bool active) {
    if (vb::Entity* entity = e.get()) entity->setActive(active);
}
}  // namespace

void PickAgent::describe(vb::TypeInfo<PickAgent>& t) {
    t.field("_parent", &PickAgent::_parent)
        .field("_pickPoint", &PickAgent::_pickPoint)
        .field("_dropPoint", &PickAgent::_dropPoint)
        .field("DestinationPoint", &PickAgent::DestinationPoint)
        .method("PickedItem", &PickAgent::PickedItem)
        .method("DropedItem", &PickAgent::DropedItem)
        .method("FailedToDeliver", &PickAgent::FailedToDeliver)
        .method("DisableAgent", &PickAgent::DisableAgent);
}

void PickAgent::onFirstRun() {
    carrier::markUsed(entity(), false);
    // Closed until PickedItem() opens it, so there is no destination to reach before the agent is
    // on his way.
    setActive(DestinationPoint, false);
}

void PickAgent::onTriggerEnter(vb::Collider& other) {
    vb::Entity& e = other.entity();
    if (e.compareTag("Agent"))
        _box = &e;
    else if (e.compareTag("DestinationPoint"))
        tempDes = &e;
}

void PickAgent::PickedItem() {
    vb::Entity* agent = _box.get();
    if (!agent) return;
    // He keeps his place and walks to the car; the seat pose is taken once he reaches it.
    agent->setParent(_parent.get(), true);
    if (AgentPick* walker = engine().findFirst<AgentPick>())
        walker->Walk(_parent.get(), _pickPoint.get(), true);
    // Switched off so that it does not collide with the car he walks into.
    if (auto* collider = agent->getComponent<vb::BoxCollider>()) collider->enabled(false);
    setActive(DestinationPoint, true);
}

void PickAgent::DropedItem() {
    vb::Entity* agent = _box.get();
    if (!agent) return;
    // His collider stays off here, whereas losing him below turns it on again.
    carrier::letGo(*agent, _dropPoint.get(), false);
    if (AgentPick* walker = engine().findFirst<AgentPick>()) walker->StandOut(_dropPoint.get());
    _box.reset();
    carrier::markUsed(entity(), true);
    // Called by name, so the string must match the method entry in describe(). tempDes is kept
    // until then because DisableAgent() needs it.
    invoke("DisableAgent", kDisableDelay);
}

void PickAgent::FailedToDeliver() {
    vb::Entity* agent = _box.get();
    if (!agent) return;
    carrier::letGo(*agent, _dropPoint.get(), true);
    _box.reset();
    carrier::markUsed(entity(), true);
    // A loss closes the destination at once, without the delay of a normal drop.
    setActive(tempDes, false);
}

void PickAgent::DisableAgent() {
    setActive(tempDes, false);
}
