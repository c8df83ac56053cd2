#pragma once
// Turns an animated humanoid into a physical one and back. Enabling gives the main bones of the
// entity's HumanoidRig a body and a collider each (hips, chest, head, upper and lower arms and legs),
// joins them with limited joints (cone-twist at the spine, neck, shoulders and hips, hinges at the
// elbows and knees) and starts each body with the velocity its bone had in the last animated
// frames, so a running character falls on running. Only jointed pairs ignore each other. While the
// ragdoll is on, the body that carried the character (on this entity or above it) turns kinematic
// with its colliders off, the animator stops, and the bones follow their bodies.
#include <array>
#include <memory>
#include <vector>

#include "platform/animation/HumanBone.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

class btTypedConstraint;
class btRigidBody;

namespace vb {

class Collider;
class HumanoidRig;
class RigidBody;

class Ragdoll : public Component {
public:
    static void describe(TypeInfo<Ragdoll>& t);
    ~Ragdoll() override;

    float totalMass = 70.0f;
    float drag = 1.0f;
    float angularDrag = 3.0f;
    float friction = 2.0f;              // against ordinary ground (0.5) that makes 1, cloth on asphalt
    std::string layerName = "Ragdoll";  // the bones' layer while the ragdoll is on, when it exists

    bool isRagdolled() const { return on_; }
    // extraVelocity is added to every bone's own (a car's push, say).
    void enableRagdoll(const Vec3& extraVelocity = Vec3(0.0f));
    void EnableRagdoll() { enableRagdoll(); }
    void disableRagdoll();  // the bodies go; the bones return to the pose they fell from
    void addImpulse(HumanBone bone, const Vec3& impulse);  // at the bone's body, newton-seconds
    RigidBody* bodyOf(HumanBone bone) const;
    // Fastest any part moves, m/s.
    float maxSpeed() const;

    Event<Ragdoll&> ragdolled;

    void onCreate() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onDestroy() override;

private:
    struct Part;
    struct Joint;
    void trackBones();
    void addPart(size_t index, HumanoidRig& rig);
    void joinParts();
    void unjoin();
    void ownParts(bool on);
    RigidBody* ownBody() const;

    static constexpr size_t kPartCount = 11;
    Ref<HumanoidRig> rig_;
    Ref<RigidBody> carrier_;
    bool on_ = false;
    std::array<Ref<RigidBody>, kPartCount> bodies_{};
    std::array<Ref<Collider>, kPartCount> colliders_{};
    std::array<Vec3, kPartCount> lastPosition_{}, boneVelocity_{};
    double lastTracked_ = -1.0;
    std::vector<std::shared_ptr<Joint>> joints_;  // shared: Joint is only known to the source
    std::vector<int> ownLayers_;
    struct BonePose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::array<BonePose, kHumanBoneCount> restPose_{};
};

}  // namespace vb
