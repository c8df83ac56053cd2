#pragma once
// The helicopter's follow camera: it trails its target's position and turns to the target's heading,
// ignoring its pitch and roll, and shows the on-screen helicopter controls of the stored layout. The
// camera that draws hangs under it, placed where it should look from.
#include "platform/core/Engine.h"

namespace Tarnwick {
class HelicopterController;
}

class FollowTargetCamera : public vb::Component {
public:
    static void describe(vb::TypeInfo<FollowTargetCamera>& t);

    static inline FollowTargetCamera* instance = nullptr;

    vb::Ref<vb::Entity> forward, backward, leftBtn, rightBtn, joystick;
    vb::Ref<vb::Entity> Target;
    float PositionFolowForce = 5.0f;
    float RotationFolowForce = 5.0f;
    vb::Ref<Tarnwick::HelicopterController> helicopter;

    void SetButtonsPosition();
    // Boarding hands over the helicopter the player flies (none on leaving). The camera starts right
    // behind it, and the views under this entity draw only while there is something to follow.
    void Follow(vb::Entity* target);
    bool hasView() const;

    void speedup_pointerdown();
    void speedup_pointerup();
    void speeddown_pointerdown();
    void speeddown_pointerup();
    void Forward_move_pointerdown();
    void Forward_move_pointerdoUp();
    void Backward_move_pointerdown();
    void Backward_move_pointerdoUp();
    void Right_move_pointerdown();
    void Right_move_pointerdoUp();
    void Left_move_pointerdown();
    void Left_move_pointerdoUp();

    void onFirstRun() override;
    void onActivate() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    void setFlag(bool Tarnwick::HelicopterController::*flag, bool value);
    bool ran_ = false;
};
