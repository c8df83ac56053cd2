#pragma once
// A moving body. The world steps it and writes its position and rotation back to the entity after
// every fixed step; moving the entity by code carries the body along before the next step (kinematic
// bodies are driven that way, and get the velocity of the move). Angular values are radians per second.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

struct BodyState;

class RigidBody : public Component {
public:
    static void describe(TypeInfo<RigidBody>& t);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void mass(float m);
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool gravity);
    float drag() const { return drag_; }
    void drag(float d);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float d);
    // Of the body's own surfaces; a contact's friction is the product of both sides'.
    float friction() const { return friction_; }
    void friction(float f);
    uint32_t constraints() const { return constraints_; }  // RigidBodyConstraint flags
    void constraints(uint32_t flags);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void freezeRotation(bool freeze);

    Vec3 velocity() const;
    void velocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void angularVelocity(const Vec3& w);

    Vec3 position() const;  // the entity's world position as the body has it
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    // Moves the entity; a kinematic body sweeps there during the next step.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& r);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);  // in the body's axes
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from centre, falling off linearly to nothing at radius (0: no limit). The upwards
    // modifier lowers the centre the push seems to come from, so bodies are lifted as well as thrown.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    friend class PhysicsScene;
    friend class Ragdoll;  // joins Bullet bodies with joints
    void applyCentral(const Vec3& v, ForceMode mode);
    void applyTorque(const Vec3& v, ForceMode mode);
    void settingsChanged();  // damping, gravity, locks: straight into the body when it exists

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float friction_ = 0.5f;
    uint32_t constraints_ = ConstraintNone;
    std::vector<RigidBodyConstraint> constraintList_;  // as a scene file names them
    // Held while the body is not in the world yet (added this frame) and handed over when it is.
    Vec3 velocity_{0.0f}, angularVelocity_{0.0f}, force_{0.0f}, torque_{0.0f};
    BodyState* state_ = nullptr;
};

}  // namespace vb
