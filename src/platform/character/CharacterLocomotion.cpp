/*
 * Moves a character by setting the velocity of a rigid body whose origin is at the feet. Requests
 * for moving, jumping and crouching are only stored; each physics step settles the crouch, probes
 * the ground with a ray, derives horizontal and vertical speed, writes the velocity and turns the
 * body. The capsule floats above the feet by the step height, so low kerbs pass under it and the
 * probe, not contact, carries the character. Each rendered frame then passes the resulting speeds
 * and flags to the animator.
 */
#include "platform/character/CharacterLocomotion.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace vb {

namespace {
// The capsule starts a full margin above the step height and the ray half a margin, so the ray
// begins just below the capsule, outside it.
constexpr float kProbeMargin = 0.02f;        // between the ray's start and the capsule's bottom
constexpr float kAirSnap = 0.05f;            // how far below the feet ground still counts when airborne
constexpr float kJumpGrace = 0.2f;           // seconds after a jump when the ground is not looked for
constexpr float kMaxRise = 6.0f;             // m/s the feet may climb onto a kerb
constexpr float kGroundedSnapSpeed = 10.0f;  // m/s the feet may drop to follow the ground down

Vec3 flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}
}  // namespace

void CharacterLocomotion::describe(TypeInfo<CharacterLocomotion>& t) {
    t.field("walkSpeed", &CharacterLocomotion::walkSpeed)
        .field("runSpeed", &CharacterLocomotion::runSpeed)
        .field("sprintSpeed", &CharacterLocomotion::sprintSpeed)
        .field("crouchSpeed", &CharacterLocomotion::crouchSpeed)
        .field("acceleration", &CharacterLocomotion::acceleration)
        .field("airControl", &CharacterLocomotion::airControl)
        .field("jumpHeight", &CharacterLocomotion::jumpHeight)
        .field("slopeLimit", &CharacterLocomotion::slopeLimit)
        .field("stepOffset", &CharacterLocomotion::stepOffset)
        .field("turnSpeed", &CharacterLocomotion::turnSpeed)
        .field("radius", &CharacterLocomotion::radius)
        .field("height", &CharacterLocomotion::height)
        .field("crouchHeight", &CharacterLocomotion::crouchHeight)
        .field("mass", &CharacterLocomotion::mass);
}

RigidBody* CharacterLocomotion::body() const {
    return body_.get();
}

void CharacterLocomotion::onCreate() {
    Entity& e = entity();
    RigidBody* body = e.getComponent<RigidBody>();
    if (!body) body = &e.addComponent<RigidBody>();
    body->mass(mass);
    // While grounded, the vertical speed comes from the gap to the ground; engine gravity would
    // add to it and be counted twice in the air.
    body->useGravity(false);  // the controller applies gravity itself, and only in the air
    body->freezeRotation(true);
    body->drag(0.0f);
    body->friction(0.0f);  // slides along walls and off steep slopes instead of sticking to them
    body_ = Ref<RigidBody>(body);
    CapsuleCollider* capsule = e.getComponent<CapsuleCollider>();
    if (!capsule) capsule = &e.addComponent<CapsuleCollider>();
    capsule_ = Ref<CapsuleCollider>(capsule);
    // Must come before shapeCapsule(), which lifts the capsule by this amount; more than half the
    // height would leave too little body.
    stepOffset = std::clamp(stepOffset, 0.0f, height * 0.5f);
    shapeCapsule(height);
    animator_ = Ref<AnimationController>(e.getComponentInChildren<AnimationController>());
}

// Keeps the top at standingHeight while the bottom hangs above the feet. With height 1.8 and step
// 0.3 the bottom is at 0.32, the length 1.48 and the centre at 1.06. The length never drops below
// two radii, the least a capsule can have, even if that raises the top.
void CharacterLocomotion::shapeCapsule(float standingHeight) {
    CapsuleCollider* capsule = capsule_.get();
    if (!capsule) return;
    float bottom = stepOffset + kProbeMargin;
    float length = std::max(standingHeight - bottom, 2.0f * radius);
    capsule->radius(radius);
    capsule->height(length);
    capsule->direction(1);
    capsule->center(Vec3(0.0f, bottom + length * 0.5f, 0.0f));
}

float CharacterLocomotion::forwardSpeed() const {
    return glm::dot(velocity_, transform().forward());
}
float CharacterLocomotion::sidewaysSpeed() const {
    return glm::dot(velocity_, transform().right());
}

// Casts down from about step height above the feet. The gap is positive for ground below the feet
// and negative for ground above them: with step 0.3 the ray starts at 0.31, so a kerb 0.2 high is
// hit at 0.11 and gives -0.2. With no physics world or no hit, found stays unset.
CharacterLocomotion::GroundHit CharacterLocomotion::probe(float reachBelowFeet) const {
    GroundHit g;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return g;
    const Vec3 feet = transform().position();
    const float above = stepOffset + kProbeMargin * 0.5f;
    auto hit = physics->raycast(feet + Vec3(0.0f, above, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
                                above + reachBelowFeet, groundLayers, QueryTriggers::Ignore);
    if (!hit) return g;
    g.found = true;
    g.gap = hit->distance - above;
    g.normal = hit->normal;
    g.walkable = math::angle(hit->normal, math::up()) <= slopeLimit + 0.01f;
    return g;
}

// Crouching overrides sprinting, and sprinting has no effect while strafing.
float CharacterLocomotion::targetSpeed() const {
    if (crouching_) return crouchSpeed;
    if (sprint_ && !strafing_) return sprintSpeed;
    return walk_ ? walkSpeed : runSpeed;
}

Vec3 CharacterLocomotion::horizontalVelocity(const GroundHit& ground, float dt) const {
    Vec3 wish = flat(move_);
    // Caps diagonal input at full speed but lets a half-pushed stick move at half speed.
    if (glm::length(wish) > 1.0f) wish = glm::normalize(wish);
    Vec3 target = wish * targetSpeed();
    // Ground too steep to stand on is a wall to the move: nothing of it goes uphill.
    if (ground.found && !ground.walkable) {
        Vec3 away = flat(ground.normal);
        if (glm::length(away) > math::kEpsilon) {
            away = glm::normalize(away);
            float into = glm::dot(target, away);
            // Removes just the part pointing into the slope. With target (0, 0, 4) and away (0, 0,
            // -1), into is -4 and the target becomes zero; motion along the slope or away from it
            // is kept.
            if (into < 0.0f) target -= into * away;
        }
    }
    float accel = grounded_ ? acceleration : acceleration * airControl;
    return math::moveTowards(flat(velocity_), target, accel * dt);
}

void CharacterLocomotion::turn(float dt) {
    Quat want;
    if (strafing_) {
        want = math::euler(0.0f, strafeYaw_, 0.0f);
    } else {
        Vec3 wish = flat(move_);
        if (glm::length(wish) < 0.05f) return;
        want = math::lookRotation(glm::normalize(wish));
    }
    Quat now = transform().rotation();
    Quat next = math::rotateTowards(now, want, turnSpeed * dt);
    if (math::angle(now, next) > 1e-3f) transform().rotation(next);
}

void CharacterLocomotion::updateCrouch() {
    if (wantCrouch_ == crouching_) return;
    if (!wantCrouch_) {
        // Standing up needs the room overhead.
        PhysicsWorld* physics = PhysicsWorld::of(engine());
        // Sweeps a sphere from the top of the crouched capsule to standing height. It is slightly
        // thinner than the body so that a wall alongside does not count as a ceiling. When
        // blocked, the wish to stand remains and is tried again on each step.
        Vec3 head = transform().position() + Vec3(0.0f, crouchHeight - radius, 0.0f);
        if (physics && physics->sphereCast(head, radius * 0.9f, math::up(), height - crouchHeight,
                                           groundLayers, QueryTriggers::Ignore))
            return;
    }
    crouching_ = wantCrouch_;
    shapeCapsule(crouching_ ? crouchHeight : height);
}

// The order matters: the crouch reshapes the capsule, the probe decides grounded_, and both speeds
// and the jump depend on that result. A kinematic body is left alone.
void CharacterLocomotion::onPhysicsStep() {
    RigidBody* body = body_.get();
    if (!body || body->isKinematic()) return;
    const float dt = Time::fixedDeltaTime();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    const float g = physics ? std::abs(physics->gravity().y) : 9.81f;
    // Starts from what the body really did, so speed lost in a collision is not carried on.
    velocity_ = body->velocity();
    sinceJump_ += dt;
    updateCrouch();

    // A jump that just left keeps off the ground until it comes down; the probe reaches further when
    // already on the ground, so running down steps keeps the feet on them.
    const bool rising = jumping_ && sinceJump_ < kJumpGrace;
    // In the air the reach grows with the fall: at 10 m/s and a 0.02 s step it is 0.2, so a fast
    // landing is seen before the feet pass the ground.
    float reach = grounded_ ? stepOffset : std::max(kAirSnap, -velocity_.y * dt);
    GroundHit ground = rising ? GroundHit{} : probe(reach);
    grounded_ = ground.found && ground.walkable && ground.gap <= reach;
    groundNormal_ = grounded_ ? ground.normal : math::up();
    if (grounded_) jumping_ = false;

    Vec3 horizontal = horizontalVelocity(ground, dt);
    float vertical;
    if (grounded_ && jumpRequested_) {
        // The take-off speed that gravity uses up exactly at jumpHeight: for 1 m at 9.81 it is
        // about 4.43 m/s.
        vertical = std::sqrt(2.0f * g * jumpHeight);
        grounded_ = false;
        jumping_ = true;
        jumpFired_ = true;
        sinceJump_ = 0.0f;
    } else if (grounded_) {
        // Closes the gap within one step, up to the limits. At 0.02 s, ground 0.1 below gives -5
        // m/s, while a kerb 0.2 above would need 10 and is held to 6, so the climb spreads over
        // several steps.
        vertical = std::clamp(-ground.gap / dt, -kGroundedSnapSpeed, kMaxRise);
    } else {
        // Only a jump carries the character upward; rising onto a kerb or a contact's push does not.
        vertical = (jumping_ ? velocity_.y : std::min(velocity_.y, 0.0f)) - g * dt;
    }
    // Cleared even when no jump happened, so a press in mid-air is dropped instead of firing on
    // landing.
    jumpRequested_ = false;

    velocity_ = horizontal + Vec3(0.0f, vertical, 0.0f);
    body->velocity(velocity_);
    body->angularVelocity(Vec3(0.0f));
    turn(dt);
}

void CharacterLocomotion::onFrame() {
    feedAnimator();
}

void CharacterLocomotion::feedAnimator() {
    AnimationController* anim = animator_.get();
    if (!anim || !anim->animator) return;
    float dt = Time::deltaTime();
    if (anim->hasParameter("Speed")) anim->setFloat("Speed", forwardSpeed(), 0.1f, dt);
    if (anim->hasParameter("Strafe")) anim->setFloat("Strafe", strafing_ ? sidewaysSpeed() : 0.0f, 0.1f, dt);
    if (anim->hasParameter("Grounded")) anim->setBool("Grounded", grounded_);
    if (anim->hasParameter("Crouch")) anim->setBool("Crouch", crouching_);
    // The flag is set in a physics step and consumed here, so a jump is not missed when steps and
    // frames do not line up. Parameters are checked first because a controller may lack some of
    // them.
    if (jumpFired_ && anim->hasParameter("Jump")) anim->setTrigger("Jump");
    jumpFired_ = false;
}

void CharacterLocomotion::onDeactivate() {
    // Drops stored requests so that an old move or jump does not resume on reactivation.
    move_ = Vec3(0.0f);
    jumpRequested_ = false;
}

}  // namespace vb
