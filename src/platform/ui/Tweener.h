#pragma once
// Timed moves of interface values along named easing curves. A tween runs in scaled time unless told to
// use real time, lands exactly on its target, and can be cancelled through its handle or its rectangle.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace vb {

class Component;
class RectTransform;
class Registry;

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
void registerEaseEnum(Registry& registry);

class Tweener;

class TweenHandle {
public:
    TweenHandle() = default;
    bool active() const;
    void cancel();
    // Runs once when the tween lands on its target (not when it is cancelled).
    TweenHandle& onComplete(std::function<void()> action);

private:
    friend class Tweener;
    struct Shared;
    TweenHandle(std::weak_ptr<Shared> owner, uint64_t id) : owner_(std::move(owner)), id_(id) {}
    std::weak_ptr<Shared> owner_;
    uint64_t id_ = 0;
};

class Tweener {
public:
    Tweener();
    ~Tweener();

    // Moves the rectangle's anchored position; a new move of the same rectangle replaces the old one.
    TweenHandle moveAnchored(RectTransform& rect, Vec2 target, float seconds, Ease ease,
                             bool realTime = false);
    // Any float; onUpdate hears each new value. A tween tied to an owner stops when the owner goes away.
    TweenHandle value(float from, float to, float seconds, Ease ease, std::function<void(float)> onUpdate,
                      Ref<Component> owner = {}, bool realTime = false);

    void cancel(RectTransform& rect);
    bool isTweening(RectTransform& rect) const;
    void cancelAll();
    size_t count() const;

    void advance(float scaledDelta, float realDelta);

    static float evaluate(Ease ease, float t);  // eased fraction of the way at time fraction t

private:
    TweenHandle start(Ref<Component> owner, Vec2 from, Vec2 to, float seconds, Ease ease, bool realTime,
                      std::function<void(Vec2)> apply);
    std::shared_ptr<TweenHandle::Shared> shared_;
};

}  // namespace vb
