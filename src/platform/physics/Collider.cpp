/*
 * Passes a collider's lifecycle and property changes on to the engine's PhysicsScene. Setters
 * store the new value first and then notify the scene, and only when state_ is set. Activation,
 * deactivation and destruction each go to their own scene call and do nothing when the engine has
 * no scene.
 */
#include "platform/physics/Collider.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

Entity* RaycastHit::entity() const {
    Collider* c = collider.get();
    return c ? &c->entity() : nullptr;
}

Entity* Collision::entity() const {
    Collider* c = collider.get();
    return c ? &c->entity() : nullptr;
}

void Collider::describe(TypeInfo<Collider>& t) {
    t.field("center", &Collider::center_).field("isTrigger", &Collider::isTrigger_);
}

Collider::~Collider() {
    // Uses the lookup that stays quiet, so destroying a collider in an engine without a physics
    // world logs nothing.
    if (state_)
        if (PhysicsScene* s = existingSceneOf(engine())) s->colliderDestroyed(*this);
}

void Collider::center(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

void Collider::isTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (state_) sceneOf(engine())->colliderGone(*this);  // placed again as the other kind
}

RigidBody* Collider::attachedRigidbody() const {
    // The body's component becomes null once the RigidBody is destroyed, so the result can be null
    // even while a body state is attached.
    return state_ && state_->placed && state_->body ? state_->body->component : nullptr;
}

void Collider::shapeChanged() {
    if (state_) sceneOf(engine())->colliderReshaped(*this);
}

void Collider::onActivate() {
    if (PhysicsScene* s = sceneOf(engine())) s->colliderLive(*this);
}

void Collider::onDeactivate() {
    if (PhysicsScene* s = sceneOf(engine())) s->colliderGone(*this);
}

void Collider::onDestroy() {
    if (PhysicsScene* s = sceneOf(engine())) s->colliderDestroyed(*this);
}

}  // namespace vb
