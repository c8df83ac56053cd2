/*
 * Keeps a list of controllers and, once a frame, moves their clocks and writes their poses.
 * Physics steps are only counted as they happen; animate then takes the count and plays them back
 * for the controllers that follow physics. Events raised on the way may add or destroy
 * controllers, so the loop works by index and checks its references again.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationController.h"
#include "platform/animation/HumanoidRig.h"

namespace vb {

void AnimationSystem::add(AnimationController& controller) {
    controllers_.emplace_back(&controller);
}

void AnimationSystem::physicsStep(float dt) {
    ++physicsSteps_;
    physicsStepTime_ = dt;
}

void AnimationSystem::animate(float dt) {
    ++frame_;
    const int steps = physicsSteps_;
    physicsSteps_ = 0;
    // Dead entries go before the loop starts, so indices stay fixed while events run.
    std::erase_if(controllers_, [](const Ref<AnimationController>& c) { return !c; });
    // Controllers made by an event start next frame.
    const size_t count = controllers_.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationController* c = controllers_[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->updateMode == AnimationUpdateMode::Normal) {
            if (c->poseInterval <= 1) {
                c->update(dt);
                continue;
            }
            c->advance(dt);
            // Spread over the frames, so a crowd does not pose all at once.
            if (controllers_[i] && (frame_ + i) % size_t(c->poseInterval) == 0) c->applyPose();
            continue;
        }
        if (steps == 0) continue;
        // Each physics step advances the clock, but the pose is written only once, after the last.
        for (int s = 0; s < steps && controllers_[i]; ++s) c->advance(physicsStepTime_);
        if (controllers_[i] && c->isActiveAndEnabled()) c->applyPose();
    }
}

void registerAnimationTypes(Registry& registry) {
    registry.enumeration<AnimationUpdateMode>(
        "AnimationUpdateMode", {{"Normal", static_cast<int>(AnimationUpdateMode::Normal)},
                                {"AnimatePhysics", static_cast<int>(AnimationUpdateMode::AnimatePhysics)}});
    registry.add<AnimationController>();
    registry.add<HumanoidRig>();
    registry.system<AnimationSystem>();
}

}  // namespace vb
