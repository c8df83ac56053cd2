/*
 * Runs timed changes of a pair of floats along tweeny easing curves. start() appends a record to a
 * list shared with the handles, advance() moves each waiting record on by one frame's delta and
 * passes the new value to its setter, and finished records are erased once the loop is over. A
 * handle holds a weak pointer and an id and looks its record up on each call, because records move
 * when the list grows or is purged. Cancelling through a handle or a rectangle marks the record
 * finished and leaves the erasing to a later purge.
 */
#include "platform/ui/Tweener.h"

#include <algorithm>

#include <tweeny/tweeny.h>

#include "platform/core/Registry.h"
#include "platform/ui/RectTransform.h"

namespace vb {

namespace {

using Curve = tweeny::tween<float, float>;
constexpr int kCurveSteps = 1000;  // tweeny's own time units; we seek by fraction
// In seconds: a tween of 1 second counts as landed from about 0.99999 seconds on.
constexpr float kTimeSlack = 1e-5f;

// Each tweeny easing has a type of its own, so a switch can't return the chosen one. It calls
// build with it instead, and every branch yields the same Curve type.
template <class F>
Curve withEasing(Ease ease, F&& build) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return build(E::linear);
        case Ease::InSine:
            return build(E::sinusoidalIn);
        case Ease::OutSine:
            return build(E::sinusoidalOut);
        case Ease::InOutSine:
            return build(E::sinusoidalInOut);
        case Ease::InQuad:
            return build(E::quadraticIn);
        case Ease::OutQuad:
            return build(E::quadraticOut);
        case Ease::InOutQuad:
            return build(E::quadraticInOut);
        case Ease::InCubic:
            return build(E::cubicIn);
        case Ease::OutCubic:
            return build(E::cubicOut);
        case Ease::InOutCubic:
            return build(E::cubicInOut);
        case Ease::InQuart:
            return build(E::quarticIn);
        case Ease::OutQuart:
            return build(E::quarticOut);
        case Ease::InOutQuart:
            return build(E::quarticInOut);
        case Ease::InQuint:
            return build(E::quinticIn);
        case Ease::OutQuint:
            return build(E::quinticOut);
        case Ease::InOutQuint:
            return build(E::quinticInOut);
        case Ease::InExpo:
            return build(E::exponentialIn);
        case Ease::OutExpo:
            return build(E::exponentialOut);
        case Ease::InOutExpo:
            return build(E::exponentialInOut);
        case Ease::InCirc:
            return build(E::circularIn);
        case Ease::OutCirc:
            return build(E::circularOut);
        case Ease::InOutCirc:
            return build(E::circularInOut);
        case Ease::InElastic:
            return build(E::elasticIn);
        case Ease::OutElastic:
            return build(E::elasticOut);
        case Ease::InOutElastic:
            return build(E::elasticInOut);
        case Ease::InBack:
            return build(E::backIn);
        case Ease::OutBack:
            return build(E::backOut);
        case Ease::InOutBack:
            return build(E::backInOut);
        case Ease::InBounce:
            return build(E::bounceIn);
        case Ease::OutBounce:
            return build(E::bounceOut);
        case Ease::InOutBounce:
            return build(E::bounceInOut);
    }
    // Reached for a number outside the enumerators, such as 31 cast to Ease.
    return build(E::linear);
}

Curve makeCurve(Vec2 from, Vec2 to, Ease ease) {
    return withEasing(ease, [&](auto easing) -> Curve {
        return tweeny::from(from.x, from.y).to(to.x, to.y).during(kCurveSteps).via(easing);
    });
}

}  // namespace

// The numbers repeat the enumerators' positions in Ease, so an enumerator inserted in the middle
// shifts every later entry here too.
void registerEaseEnum(Registry& registry) {
    registry.enumeration<Ease>(
        "Ease",
        {{"Linear", 0},      {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},   {"InQuad", 4},
         {"OutQuad", 5},     {"InOutQuad", 6},  {"InCubic", 7},     {"OutCubic", 8},    {"InOutCubic", 9},
         {"InQuart", 10},    {"OutQuart", 11},  {"InOutQuart", 12}, {"InQuint", 13},    {"OutQuint", 14},
         {"InOutQuint", 15}, {"InExpo", 16},    {"OutExpo", 17},    {"InOutExpo", 18},  {"InCirc", 19},
         {"OutCirc", 20},    {"InOutCirc", 21}, {"InElastic", 22},  {"OutElastic", 23}, {"InOutElastic", 24},
         {"InBack", 25},     {"OutBack", 26},   {"InOutBack", 27},  {"InBounce", 28},   {"OutBounce", 29},
         {"InOutBounce", 30}});
}

// The Tweener holds the strong pointer and handles hold weak ones, so a handle that outlives its
// Tweener fails to lock and its calls do nothing.
struct TweenHandle::Shared {
    struct Tween {
        uint64_t id = 0;
        Ref<Component> owner;
        // Remembers that an owner was given. Once the owner is gone its reference reads as empty,
        // just like that of a tween started without one.
        bool owned = false;
        bool isMove = false;  // moves the owner rectangle's anchored position
        Curve curve;
        // Kept beside the curve so that landing applies this exact value, not one computed by
        // easing.
        Vec2 target{0.0f};
        float seconds = 0.0f;
        float elapsed = 0.0f;
        bool realTime = false;
        bool finished = false;
        std::function<void(Vec2)> apply;
        std::function<void()> done;
    };
    std::vector<Tween> tweens;
    uint64_t nextId = 1;

    // Finished records count as absent even before they are purged. The pointer is good until the
    // list next grows or is purged.
    Tween* find(uint64_t id) {
        for (Tween& t : tweens)
            if (t.id == id && !t.finished) return &t;
        return nullptr;
    }
    void purge() {
        std::erase_if(tweens, [](const Tween& t) { return t.finished; });
    }
};

bool TweenHandle::active() const {
    auto shared = owner_.lock();
    return shared && shared->find(id_);
}

void TweenHandle::cancel() {
    if (auto shared = owner_.lock())
        if (auto* t = shared->find(id_)) t->finished = true;
}

// Replaces an earlier action. Even a tween of zero seconds waits for the next advance(), so an
// action attached right after starting it is still heard.
TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (auto shared = owner_.lock())
        if (auto* t = shared->find(id_)) t->done = std::move(action);
    return *this;
}

Tweener::Tweener() : shared_(std::make_shared<TweenHandle::Shared>()) {}
Tweener::~Tweener() = default;

// The old move is cancelled first and the new one starts from the rectangle's present position, so
// a replaced move carries on from where it had got to.
TweenHandle Tweener::moveAnchored(RectTransform& rect, Vec2 target, float seconds, Ease ease, bool realTime) {
    cancel(rect);
    Ref<RectTransform> ref(&rect);
    TweenHandle h =
        start(Ref<Component>(&rect), rect.anchoredPosition(), target, seconds, ease, realTime, [ref](Vec2 p) {
            if (RectTransform* r = ref.get()) r->anchoredPosition(p);
        });
    // Set after start(), which serves both kinds of tween. cancel(rect) and isTweening() look at
    // this flag, so value() tweens owned by the same rectangle are left alone.
    if (auto* t = shared_->find(h.id_)) t->isMove = true;
    return h;
}

// The float travels in x while y stays 0. With an empty onUpdate the tween still runs its time and
// calls its completion action.
TweenHandle Tweener::value(float from, float to, float seconds, Ease ease,
                           std::function<void(float)> onUpdate, Ref<Component> owner, bool realTime) {
    return start(owner, Vec2(from, 0.0f), Vec2(to, 0.0f), seconds, ease, realTime,
                 [fn = std::move(onUpdate)](Vec2 v) {
                     if (fn) fn(v.x);
                 });
}

// Nothing is applied here: the first value reaches the setter in the next advance(). Negative
// durations become 0 and land there at once.
TweenHandle Tweener::start(Ref<Component> owner, Vec2 from, Vec2 to, float seconds, Ease ease, bool realTime,
                           std::function<void(Vec2)> apply) {
    TweenHandle::Shared::Tween t;
    t.id = shared_->nextId++;
    t.owned = bool(owner);
    t.owner = owner;
    t.curve = makeCurve(from, to, ease);
    t.target = to;
    t.seconds = std::max(0.0f, seconds);
    t.realTime = realTime;
    t.apply = std::move(apply);
    shared_->tweens.push_back(std::move(t));
    return TweenHandle(shared_, shared_->tweens.back().id);
}

void Tweener::cancel(RectTransform& rect) {
    Ref<Component> owner(&rect);
    for (auto& t : shared_->tweens)
        if (t.isMove && t.owner == owner) t.finished = true;
}

bool Tweener::isTweening(RectTransform& rect) const {
    Ref<Component> owner(&rect);
    for (auto& t : shared_->tweens)
        if (t.isMove && t.owner == owner && !t.finished) return true;
    return false;
}

void Tweener::cancelAll() {
    for (auto& t : shared_->tweens) t.finished = true;
    shared_->purge();
}

size_t Tweener::count() const {
    size_t n = 0;
    for (auto& t : shared_->tweens) n += t.finished ? 0 : 1;
    return n;
}

// With 0.5 seconds and frames of 0.2, the curve is read at fractions 0.4 and 0.8, and the third
// frame, at 0.6 seconds, applies the target.
void Tweener::advance(float scaledDelta, float realDelta) {
    auto& list = shared_->tweens;
    size_t running = list.size();  // tweens started by a callback wait for the next frame
    for (size_t i = 0; i < running; ++i) {
        if (list[i].finished) continue;
        // Checked before the setter runs, so a tween whose owner has gone ends without a last
        // value or a completion call.
        if (list[i].owned && !list[i].owner.get()) {
            list[i].finished = true;
            continue;
        }
        auto& t = list[i];
        t.elapsed += t.realTime ? realDelta : scaledDelta;
        bool landed = t.elapsed >= t.seconds - kTimeSlack;  // frame times add up with rounding
        Vec2 at = t.target;
        if (!landed) {
            // A duration of 0 has already landed, so it never gets to this division.
            auto values = t.curve.seek(t.elapsed / t.seconds, true);
            at = Vec2(std::get<0>(values), std::get<1>(values));
        }
        auto apply = t.apply;  // callbacks may start tweens, which moves the list
        std::function<void()> done = landed ? t.done : nullptr;
        // Marked before the callbacks run, so inside them the handle is already inactive. The
        // reference t must not be used after apply(), which may have moved the list.
        if (landed) t.finished = true;
        apply(at);
        if (done) done();
    }
    shared_->purge();
}

// Builds a fresh curve on each call. Time is clamped to 0..1 but the result is not: the Back
// easings go outside that range on the way.
float Tweener::evaluate(Ease ease, float t) {
    Curve c = makeCurve(Vec2(0.0f), Vec2(1.0f, 0.0f), ease);
    return std::get<0>(c.seek(math::clamp01(t), true));
}

}  // namespace vb
