#pragma once
// Advances every live AnimationController once a frame, in creation order: by the frame time, or,
// for controllers in step with physics, once per physics step that ran this frame (and not at all
// in a frame without one, so adjustments made after the last pose stay put).
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace vb {

class AnimationController;
class Registry;

class AnimationSystem : public System {
public:
    explicit AnimationSystem(Engine& engine) : System(engine) {}

    void add(AnimationController& controller);
    void physicsStep(float dt) override;
    void animate(float dt) override;

private:
    std::vector<Ref<AnimationController>> controllers_;
    int physicsSteps_ = 0;
    float physicsStepTime_ = 0.0f;
    size_t frame_ = 0;
};

void registerAnimationTypes(Registry& registry);

}  // namespace vb
