#pragma once
// The simple humanoid motor of a street character. Asked to move with a velocity, it turns the body
// toward it, tells the animator how fast it goes ("Speed") and, when a navigation agent carries the
// body, sets the agent's pace to match: the agent walks the path, the motor decides how fast.
#include "platform/core/Engine.h"

namespace vb {

class AnimationController;
class NavigationAgent;

class CharacterMotor : public Component {
public:
    static void describe(TypeInfo<CharacterMotor>& t);

    float runSpeed = 3.6f;      // m/s at full pace; the agent's speed when asked to run
    float turnSpeed = 540.0f;   // degrees a second
    float speedDamping = 0.1f;  // seconds the animator's "Speed" takes to follow

    // crouch and jump are part of the humanoid motor's call; a street character does neither.
    void move(const Vec3& velocity, bool crouch = false, bool jump = false);
    Vec3 lastMove() const { return lastMove_; }

    void onFirstRun() override;
    void onDeactivate() override;

private:
    void pace(float ratio);
    Ref<NavigationAgent> agent_;
    Ref<AnimationController> animator_;
    Vec3 lastMove_{0.0f};
};

}  // namespace vb
