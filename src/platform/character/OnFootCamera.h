#pragma once
// The third-person camera on foot: it orbits a pivot above the target's feet by a yaw and a pitch
// the input loop feeds it (mouse, right stick, touch drag), scaled by the stored look sensitivity,
// and holds itself behind the target on a spring arm. The arm is a sphere cast from the pivot toward
// where the camera wants to be, against the world's solid geometry but not the target's own layer, so
// no wall comes between the camera and the target; it shortens at once and lengthens smoothly. The
// shoulder side switches, and aiming pulls the camera in and narrows its view. It moves after the
// physics steps and animation of each frame, so it always frames where the target is now.
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class Camera;

class OnFootCamera : public Component {
public:
    static void describe(TypeInfo<OnFootCamera>& t);

    Ref<Entity> target;  // the entity tagged "Player" when empty
    float distance = 3.5f;
    float aimDistance = 1.6f;
    float pivotHeight = 1.6f;      // above the target's feet
    float shoulderOffset = 0.45f;  // sideways from the pivot, to the right
    float aimShoulderOffset = 0.6f;
    float minPitch = -40.0f;
    float maxPitch = 70.0f;
    float lookSpeed = 120.0f;  // degrees per second at full stick, or per 10 pixels of mouse
    float followTime = 0.05f;  // how quickly the pivot catches up with the target
    float armRadius = 0.2f;
    float armReturnSpeed = 6.0f;  // m/s the arm grows back after a wall
    float fieldOfView = 60.0f;
    float aimFieldOfView = 45.0f;
    std::string sensitivityKey = "MouseSensitivity";
    uint32_t obstacleLayers = kDefaultRaycastLayers;

    // Look input for this frame, in the binding's units (see lookSpeed).
    void look(float yawInput, float pitchInput);
    void aim(bool on) { aiming_ = on; }
    void switchShoulder() { rightShoulder_ = !rightShoulder_; }
    void setAngles(float yaw, float pitch);

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    bool isAiming() const { return aiming_; }
    bool rightShoulder() const { return rightShoulder_; }
    float armLength() const { return arm_; }
    Vec3 pivot() const { return pivot_; }

    void onCreate() override;
    void onActivate() override;
    void onLateFrame() override;

    // Places the camera for the target as it stands now; smoothing runs over dt (0 snaps).
    void follow(float dt);

private:
    Entity* followed();
    float sensitivity() const;
    uint32_t obstacleMask() const;

    float yaw_ = 0.0f, pitch_ = 15.0f;
    bool aiming_ = false, rightShoulder_ = true, placed_ = false;
    float arm_ = 0.0f;
    Vec3 pivot_{0.0f}, pivotVelocity_{0.0f};
    float shoulder_ = 0.0f, shoulderVelocity_ = 0.0f;
};

}  // namespace vb
