/*
 * Keeps a body's settings and motion, and passes them on to its Bullet body while that is in the
 * world. Outside the world, velocities and pushes collect in the component's own fields instead,
 * so callers need not know which state they are in. Settings are stored first and then applied
 * from the stored values. The activation callbacks tell the physics scene when the body comes and
 * goes.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

namespace {
// Held impulses are divided by the mass, so it must stay above zero.
constexpr float kMinMass = 1e-7f;
}

// Mass is bound to its setter rather than its field, so a loaded value is clamped too.
void RigidBody::describe(TypeInfo<RigidBody>& t) {
    t.property("mass", &RigidBody::mass, &RigidBody::mass, nonNegative)
        .field("isKinematic", &RigidBody::isKinematic_)
        .field("useGravity", &RigidBody::useGravity_)
        .field("drag", &RigidBody::drag_)
        .field("angularDrag", &RigidBody::angularDrag_)
        .field("friction", &RigidBody::friction_)
        .field("constraints", &RigidBody::constraintList_);
}

RigidBody::~RigidBody() {
    if (state_)
        if (PhysicsScene* s = existingSceneOf(engine())) s->bodyDestroyed(*this);
}

// Null means there is no state or the body is out of the world; callers then fall back on the held
// fields.
static btRigidBody* bulletBody(BodyState* s) {
    return s && s->inWorld ? s->body.get() : nullptr;
}

void RigidBody::onActivate() {
    // A scene file lists the locks by name; they start the flags once.
    for (RigidBodyConstraint c : constraintList_) constraints_ |= c;
    // Emptied so that a second activation does not bring back locks that code has lifted since.
    constraintList_.clear();
    if (PhysicsScene* s = sceneOf(engine())) s->bodyLive(*this);
}

void RigidBody::onDeactivate() {
    // Drops held pushes, so they do not carry over into a later activation.
    velocity_ = angularVelocity_ = force_ = torque_ = Vec3(0.0f);
    if (PhysicsScene* s = sceneOf(engine())) s->bodyGone(*this);
}

void RigidBody::onDestroy() {
    if (PhysicsScene* s = sceneOf(engine())) s->bodyDestroyed(*this);
}

void RigidBody::mass(float m) {
    mass_ = std::max(m, kMinMass);
    if (bulletBody(state_)) sceneOf(engine())->applyMass(*state_);
}

void RigidBody::isKinematic(bool kinematic) {
    // An unchanged value must not cost a rebuild of the body.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (state_) sceneOf(engine())->bodyRebuild(*this);
}

void RigidBody::settingsChanged() {
    if (bulletBody(state_)) sceneOf(engine())->applySettings(*state_);
}

void RigidBody::useGravity(bool gravity) {
    useGravity_ = gravity;
    settingsChanged();
}

void RigidBody::drag(float d) {
    drag_ = d;
    settingsChanged();
}

void RigidBody::angularDrag(float d) {
    angularDrag_ = d;
    settingsChanged();
}

void RigidBody::friction(float f) {
    friction_ = std::max(f, 0.0f);
    settingsChanged();
}

void RigidBody::constraints(uint32_t flags) {
    // Bits outside the known locks are dropped.
    constraints_ = flags & FreezeAll;
    settingsChanged();
}

void RigidBody::freezeRotation(bool freeze) {
    // Touches the rotation bits alone; position locks stay as they were.
    constraints(freeze ? constraints_ | FreezeRotation : constraints_ & ~uint32_t(FreezeRotation));
}

Vec3 RigidBody::velocity() const {
    btRigidBody* b = bulletBody(state_);
    return b ? toVec3(b->getLinearVelocity()) : velocity_;
}

void RigidBody::velocity(const Vec3& v) {
    if (btRigidBody* b = bulletBody(state_)) {
        b->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so a new velocity needs it awake.
        b->activate();
    } else {
        velocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    btRigidBody* b = bulletBody(state_);
    return b ? toVec3(b->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::angularVelocity(const Vec3& w) {
    if (btRigidBody* b = bulletBody(state_)) {
        b->setAngularVelocity(toBt(w));
        b->activate();
    } else {
        angularVelocity_ = w;
    }
}

Vec3 RigidBody::position() const {
    return entityPose(entity()).position;
}
Quat RigidBody::rotation() const {
    return entityPose(entity()).rotation;
}

Vec3 RigidBody::worldCenterOfMass() const {
    // The centre of mass can differ from the entity's origin; without a live body the origin is
    // used.
    if (btRigidBody* b = bulletBody(state_)) return toVec3(b->getCenterOfMassPosition());
    return position();
}

void RigidBody::movePosition(const Vec3& p) {
    entity().transform().position(p);
}
void RigidBody::moveRotation(const Quat& r) {
    entity().transform().rotation(r);
}

// For 10 units on 2 kg and a step of 0.02 s, Force adds 0.1 m/s, Acceleration 0.2, Impulse 5 and
// VelocityChange 10. Without a live body the first two add up in force_, while the last two change
// velocity_ at once.
void RigidBody::applyCentral(const Vec3& v, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = bulletBody(state_);
    switch (mode) {
        case ForceMode::Force:
            if (b)
                b->applyCentralForce(toBt(v));
            else
                force_ += v;
            break;
        // Bullet divides a force by the mass, so multiplying by it first cancels the mass out.
        case ForceMode::Acceleration:
            if (b)
                b->applyCentralForce(toBt(v * mass_));
            else
                force_ += v * mass_;
            break;
        case ForceMode::Impulse:
            if (b)
                b->applyCentralImpulse(toBt(v));
            else
                velocity_ += v / mass_;
            break;
        case ForceMode::VelocityChange:
            if (b)
                b->applyCentralImpulse(toBt(v * mass_));
            else
                velocity_ += v;
            break;
    }
    if (b) b->activate();
}

void RigidBody::applyTorque(const Vec3& v, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = bulletBody(state_);
    float step = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force:
            if (b)
                b->applyTorque(toBt(v));
            else
                torque_ += v;
            break;
        // Without a live body there is no inertia tensor to use, so the held branch divides by the
        // mass.
        case ForceMode::Impulse:
            if (b)
                b->applyTorqueImpulse(toBt(v));
            else
                angularVelocity_ += v / mass_;
            break;
        case ForceMode::Acceleration:  // whatever the inertia: a velocity change spread over one step
        case ForceMode::VelocityChange: {
            // An acceleration of 3 at a step of 0.02 s becomes a change of 0.06 radians per
            // second.
            Vec3 dw = mode == ForceMode::Acceleration ? v * step : v;
            // Setting the velocity directly goes past Bullet's own use of the angular factor, so
            // it is multiplied in here to keep locked axes still.
            if (b)
                b->setAngularVelocity(b->getAngularVelocity() + toBt(dw) * b->getAngularFactor());
            else
                angularVelocity_ += dw;
            break;
        }
    }
    if (b) b->activate();
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    applyCentral(force, mode);
}
void RigidBody::addRelativeForce(const Vec3& force, ForceMode mode) {
    applyCentral(rotation() * force, mode);
}
void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    applyTorque(torque, mode);
}
void RigidBody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    applyTorque(rotation() * torque, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = bulletBody(state_);
    // Without a live body there is no lever arm, so the push acts centrally and adds no spin; a
    // kinematic body ignores it in applyCentral.
    if (!b || isKinematic_) {
        applyCentral(force, mode);
        return;
    }
    // Bullet expects the point relative to the centre of mass, in world axes.
    btVector3 arm = toBt(worldPoint) - b->getCenterOfMassPosition();
    bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    btVector3 f = toBt(massFree ? force * mass_ : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, arm);
    else
        b->applyImpulse(f, arm);
    b->activate();
}

// Distance and falloff are measured from the real centre, and only the direction from the lowered
// one. With force 10 and radius 10, a body 2 away gets 10 * (1 - 0.2) = 8. A body beyond the
// radius gets nothing.
void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 at = worldCenterOfMass();
    float distance = glm::length(at - centre);
    if (radius > 0.0f && distance > radius) return;
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vec3 away = at - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
    float length = glm::length(away);
    // A body exactly on the lowered centre has no direction away from it, so it goes straight up.
    Vec3 direction = length > 1e-6f ? away / length : math::up();
    applyCentral(direction * (force * falloff), mode);
}

bool RigidBody::isSleeping() const {
    btRigidBody* b = bulletBody(state_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    btRigidBody* b = bulletBody(state_);
    if (!b || isKinematic_) return;
    // Sleeping alone would keep the old velocities, and the body would move on with them when
    // woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    // The argument forces waking for a kinematic body too, which a plain activate skips.
    if (btRigidBody* b = bulletBody(state_)) b->activate(true);
}

}  // namespace vb
