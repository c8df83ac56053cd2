#pragma once
// The camera that follows a driven vehicle: behind it at a distance and height, looking down at an
// angle, or from one of the vehicle's fixed viewpoints, cycled by a key. It follows the target's pose
// interpolated between physics steps (so it does not judder at frame rates other than the step
// rate), smooths its motion, and pulls in when something stands between it and the vehicle.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputBinding.h"
#include "platform/traffic/VehicleStatus.h"

namespace vb {

class VehicleChaseCamera : public Component {
public:
    static void describe(TypeInfo<VehicleChaseCamera>& t);

    Ref<Entity> target;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;  // degrees the view looks down
    std::vector<Ref<Entity>> cameraViews;
    VehicleType vehicleType = VehicleType::Car;
    InputBinding changeView{"C", "Y", false, "ChangeView"};
    float positionSmoothing = 0.12f;  // seconds
    float rotationSharpness = 8.0f;
    float collisionRadius = 0.3f;
    int collisionLayers = (1 << 0) | (1 << 12);  // buildings and ground

    int viewIndex() const { return view_; }  // -1 while chasing from behind
    void NextView();
    // Where the camera wants to be for a target pose (before smoothing and collision).
    Vec3 desiredPosition(const Vec3& targetPosition, const Quat& targetRotation) const;

    void onActivate() override;
    void onDeactivate() override;
    void onPhysicsStep() override;
    void onLateFrame() override;

private:
    void sampleTarget(Entity& t);
    Vec3 avoidCollision(const Vec3& pivot, const Vec3& wanted) const;

    int view_ = -1;
    Entity* sampled_ = nullptr;
    Vec3 stepPos_{0.0f};
    Quat stepRot_{1, 0, 0, 0};
    Vec3 velocity_{0.0f};
    bool placed_ = false;
};

}  // namespace vb
