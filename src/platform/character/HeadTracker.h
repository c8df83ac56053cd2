#pragma once
// Turns a character's head and neck toward where the main camera looks, within limits, and leans the
// spine by an offset the shooter input sets while aiming. It runs right after the animator writes
// each pose and then tells its listeners, so the aim pose that follows starts from the tracked head.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace vb {

class AnimationController;

class HeadTracker : public Component {
public:
    static void describe(TypeInfo<HeadTracker>& t);

    float maxYaw = 60.0f;     // degrees either side of the body's facing
    float maxPitch = 40.0f;   // degrees up or down
    float headWeight = 0.6f;  // share of the turn taken by the head; the neck takes the rest
    float smooth = 10.0f;     // how quickly offsets and the look ease, per second
    Vec2 offsetSpine{0.0f};   // spine lean: x yaw, y pitch, degrees

    Event<> onFinishUpdate;

    Vec2 lookAngles() const { return look_; }  // the applied (yaw, pitch)

    void onCreate() override;
    void onDestroy() override;

private:
    void track(AnimationController& animator);
    Vec2 wantedLook() const;

    Ref<AnimationController> animator_;
    Vec2 look_{0.0f};
};

}  // namespace vb
