#pragma once
// Moves a character on foot over a dynamic capsule that floats a step's height above its feet: a ray
// from the bottom of the capsule finds the ground, the feet are held on it while it is walkable, and
// gravity is the controller's own while they are not. Because the capsule never touches the floor, a
// walkable slope gives it nothing to slide on, a kerb below the step offset passes under it, and a
// tiled floor has no edges to snag on; walls and bodies still meet the capsule, so it stops at the
// one and pushes the other.
//
// The entity's position is the feet. Whoever drives it (player input, an AI) sets the move each frame:
// a world direction whose length is how far the stick is pushed, and the jump, sprint and crouch
// requests; the controller turns the entity toward the way it moves, or keeps it facing the strafe
// direction while strafing. It writes "Speed", "Strafe", "Grounded" and "Crouch" to the animator on
// its entity or below and fires "Jump" when it leaves the ground by a jump.
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class AnimationController;
class CapsuleCollider;
class RigidBody;

class CharacterLocomotion : public Component {
public:
    static void describe(TypeInfo<CharacterLocomotion>& t);

    // Settings.
    float walkSpeed = 2.0f;
    float runSpeed = 5.5f;
    float sprintSpeed = 7.5f;
    float crouchSpeed = 1.5f;
    float acceleration = 40.0f;  // m/s² toward the commanded speed on the ground
    float airControl = 0.25f;    // share of that acceleration in the air
    float jumpHeight = 1.2f;     // metres the feet rise at the top of a jump
    float slopeLimit = 45.0f;    // degrees; steeper ground is not stood on
    float stepOffset = 0.35f;    // highest kerb walked up without a jump
    float turnSpeed = 720.0f;    // degrees per second toward the way it moves
    float radius = 0.3f;
    float height = 1.8f;
    float crouchHeight = 1.2f;
    float mass = 70.0f;
    uint32_t groundLayers = kDefaultRaycastLayers;

    // Commands, read by the next physics step.
    void move(const Vec3& worldDirection) { move_ = worldDirection; }
    void sprint(bool on) { sprint_ = on; }
    void walk(bool on) { walk_ = on; }
    void crouch(bool on) { wantCrouch_ = on; }
    void jump() { jumpRequested_ = true; }
    // While strafing the character keeps facing yaw (degrees) and moves sideways and backwards.
    void strafe(bool on, float yaw = 0.0f) {
        strafing_ = on;
        strafeYaw_ = yaw;
    }

    // State.
    bool isGrounded() const { return grounded_; }
    bool isCrouching() const { return crouching_; }
    bool isStrafing() const { return strafing_; }
    bool isJumping() const { return jumping_; }
    Vec3 velocity() const { return velocity_; }
    Vec3 groundNormal() const { return groundNormal_; }
    float forwardSpeed() const;   // along the facing
    float sidewaysSpeed() const;  // to the facing's right
    RigidBody* body() const;

    void onCreate() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onDeactivate() override;

private:
    struct GroundHit {
        bool found = false;
        bool walkable = false;
        float gap = 0.0f;  // from the feet down to the ground (negative: the ground is above them)
        Vec3 normal{0.0f, 1.0f, 0.0f};
    };
    GroundHit probe(float reachBelowFeet) const;
    void updateCrouch();
    void shapeCapsule(float standingHeight);
    Vec3 horizontalVelocity(const GroundHit& ground, float dt) const;
    void turn(float dt);
    float targetSpeed() const;
    void feedAnimator();

    Ref<RigidBody> body_;
    Ref<CapsuleCollider> capsule_;
    Ref<AnimationController> animator_;
    Vec3 move_{0.0f};
    bool sprint_ = false, walk_ = false, wantCrouch_ = false, jumpRequested_ = false;
    bool strafing_ = false;
    float strafeYaw_ = 0.0f;
    bool grounded_ = false, crouching_ = false, jumping_ = false, jumpFired_ = false;
    float sinceJump_ = 1.0f;
    Vec3 velocity_{0.0f};
    Vec3 groundNormal_{0.0f, 1.0f, 0.0f};
};

}  // namespace vb
