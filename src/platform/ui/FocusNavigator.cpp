/*
 * Lets a gamepad move one focus among the selectable widgets and click the focused one. Each frame
 * reads a direction and the A and B buttons, moves the focus on a new or repeating direction,
 * replaces a focus that is no longer reachable, and only then acts on the buttons. Candidates are
 * gathered afresh for each search, with a raycast for each widget that passes the simpler checks,
 * so no list has to follow changes of screen.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {

constexpr float kStickPress = 0.5f;

std::array<Vec2, 4> cornersOf(const Selectable& w) {
    if (Graphic* g = w.targetGraphic.get()) return g->screenCorners();
    if (auto* g = w.entity().getComponent<Graphic>()) return g->screenCorners();
    return {};
}

bool under(const Entity& e, const std::vector<Ref<Entity>>& roots) {
    if (roots.empty()) return true;
    // The walk starts at the entity itself, so a root may be the widget. A root reference that
    // resolves to null matches nothing, and a list of only such references shuts out every widget.
    for (const Entity* at = &e; at; at = at->parent())
        for (const Ref<Entity>& r : roots)
            if (r.get() == at) return true;
    return false;
}

// Where the eye starts on a screen: the top-left corner.
float fromTopLeft(Vec2 p, Vec2 screen) {
    // Screen positions count from the bottom-left, which puts the top-left corner at (0, height).
    return glm::length(p - Vec2(0.0f, screen.y));
}

}  // namespace

Vec2 screenCentreOf(const Selectable& widget) {
    auto c = cornersOf(widget);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    return (c[0] + c[2]) * 0.5f;
}

void FocusNavigator::describe(TypeInfo<FocusNavigator>& t) {
    t.field("onBack", &FocusNavigator::onBack)
        .field("roots", &FocusNavigator::roots)
        .field("indicator", &FocusNavigator::indicator)
        .field("repeatDelay", &FocusNavigator::repeatDelay)
        .field("repeatInterval", &FocusNavigator::repeatInterval);
}

bool FocusNavigator::canFocus(const Selectable& w) const {
    // These checks spare the raycast below for widgets that are ruled out anyway.
    if (w.destroyed() || !w.isActiveAndEnabled() || !w.isInteractable() || !under(w.entity(), roots))
        return false;
    auto* ui = engine().system<UiSystem>();
    if (!ui) return false;
    // What a finger at its centre would press: it must be this widget, not whatever covers it.
    auto hit = ui->raycast(screenCentreOf(w));
    if (!hit || !hit->graphic) return false;
    // The topmost graphic may be only a part of the widget, so the comparison uses the entity that
    // would take the press, not the graphic.
    Entity* taker = pointerHandlerEntity(&hit->graphic->entity(), kPointerDown);
    return taker == &w.entity();
}

std::vector<Selectable*> FocusNavigator::focusable() const {
    std::vector<Selectable*> out;
    for (Selectable* s : engine().findAll<Selectable>())
        if (canFocus(*s)) out.push_back(s);
    Vec2 screen = engine().system<UiSystem>()->screenSize();
    // The stable sort keeps equally distant widgets in the order they were found.
    std::stable_sort(out.begin(), out.end(), [&](Selectable* a, Selectable* b) {
        return fromTopLeft(screenCentreOf(*a), screen) < fromTopLeft(screenCentreOf(*b), screen);
    });
    return out;
}

void FocusNavigator::focus(Selectable* widget) {
    // The old highlight goes off before the new one comes on; in the other order, focusing the
    // same widget again would leave it unlit.
    if (Selectable* old = focused_.get()) old->highlight(false);
    focused_ = Ref<Selectable>(widget);
    if (widget) widget->highlight(true);
    placeIndicator();
}

void FocusNavigator::moveFocus(Vec2 direction) {
    Selectable* from = focused_.get();
    // With no usable focus to start from, the press only picks the widget nearest the top-left,
    // and its direction is not used.
    if (!from || !canFocus(*from)) {
        auto all = focusable();
        focus(all.empty() ? nullptr : all.front());
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(from); slider && direction.y == 0.0f && direction.x != 0.0f) {
        // A slider moves by one when it holds whole numbers, otherwise by a tenth of its range:
        // from 0.5 on a range of 0 to 1, right gives 0.6. Up and down skip this branch, so the
        // focus can still leave the slider.
        float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) * 0.1f;
        slider->value(slider->value() + step * direction.x);
        return;
    }
    Vec2 origin = screenCentreOf(*from);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : focusable()) {
        if (s == from) continue;
        Vec2 d = screenCentreOf(*s) - origin;
        float along = glm::dot(d, direction);
        // Widgets behind, level with or at most one pixel ahead of the origin do not lie in this
        // direction.
        if (along <= 1.0f) continue;
        // The direction has length 1, so this cross product is the sideways distance in pixels.
        float across = std::abs(direction.x * d.y - direction.y * d.x);
        if (across > along * 2.0f) continue;  // well off to the side: not "that way"
        // Sideways distance counts double, which favours widgets straight ahead. One 200 ahead
        // scores 200; one 200 ahead and 200 aside scores 600; one 100 ahead and 250 aside was
        // already dropped above.
        float score = along + across * 2.0f;
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    if (best) focus(best);
}

void FocusNavigator::submit() {
    Selectable* w = focused_.get();
    // The widget may have been covered or disabled since it took the focus, so it is tested again
    // before the click.
    if (!w || !canFocus(*w)) return;
    PointerEvent e;
    e.position = e.pressPosition = screenCentreOf(*w);
    // No pointer press came before this event, so the fields a click relies on are filled in by
    // hand.
    e.eligibleForClick = true;
    sendPointerEvent(&w->entity(), kPointerClick, e);
}

Vec2 FocusNavigator::heldDirection(const Input& in) const {
    // The pad goes before the stick, and the first match wins: up and right held together count as
    // up.
    if (in.gamepadButton("DPadUp")) return {0, 1};
    if (in.gamepadButton("DPadDown")) return {0, -1};
    if (in.gamepadButton("DPadLeft")) return {-1, 0};
    if (in.gamepadButton("DPadRight")) return {1, 0};
    Vec2 stick(in.gamepadAxis("LeftStickX"), in.gamepadAxis("LeftStickY"));
    // The threshold applies to the length of the deflection, not to each axis: (0.4, 0.4) has a
    // length of about 0.57 and passes.
    if (glm::length(stick) < kStickPress) return {0, 0};
    // The larger axis decides and a tie goes to the vertical, so the result is always a single
    // direction.
    if (std::abs(stick.x) > std::abs(stick.y)) return {stick.x > 0 ? 1.0f : -1.0f, 0};
    return {0, stick.y > 0 ? 1.0f : -1.0f};
}

void FocusNavigator::onFrame() {
    const Input& in = Input::current();
    Vec2 dir = heldDirection(in);
    bool a = in.gamepadButtonDown("A"), b = in.gamepadButtonDown("B");
    // Until the first gamepad input nothing below runs, so someone using touch or a mouse sees no
    // focus appear.
    if (dir != Vec2(0.0f) || a || b) engaged_ = true;
    if (!engaged_) return;

    // Real time keeps a held direction repeating while the game is paused.
    float now = Time::unscaledTime();
    // Letting go is a change too, so the next push counts as new and moves at once. With the
    // default timings, a push at 10.0 moves then, again at about 10.45, and from there roughly
    // every 0.15 seconds.
    if (dir != held_) {
        held_ = dir;
        nextRepeat_ = now + repeatDelay;
        if (dir != Vec2(0.0f)) moveFocus(dir);
    } else if (dir != Vec2(0.0f) && now >= nextRepeat_) {
        nextRepeat_ = now + repeatInterval;
        moveFocus(dir);
    }
    // Runs before the buttons are handled, so A acts on a widget that is reachable in this frame.
    keepFocusOnScreen();
    if (a) submit();
    if (b) onBack.invoke();
    // Placed again each frame, since the focused widget may move or be resized while it keeps the
    // focus.
    placeIndicator();
}

void FocusNavigator::keepFocusOnScreen() {
    Selectable* w = focused_.get();
    if (w && canFocus(*w)) return;
    auto all = focusable();
    focus(all.empty() ? nullptr : all.front());
}

void FocusNavigator::placeIndicator() {
    RectTransform* frame = indicator.get();
    if (!frame) return;
    Selectable* w = focused_.get();
    Canvas* canvas = frame->rootCanvas();
    // The scale is a divisor below, so a canvas without a positive one hides the frame.
    bool show = w && canvas && canvas->scaleFactor() > 0.0f;
    if (frame->entity().activeSelf() != show) frame->entity().setActive(show);
    if (!show) return;
    // The frame lies over the widget's centre, the very point canFocus() raycasts. A graphic there
    // that took the hit would make the focused widget count as covered and lose the focus.
    for (Graphic* g : frame->entity().getComponentsInChildren<Graphic>(true))
        g->raycastTarget = false;  // never in the way
    // The frame hangs from the bottom-left corner of its canvas, which covers the screen.
    auto c = cornersOf(*w);
    float unit = canvas->scaleFactor();
    frame->anchors(Vec2(0.0f), Vec2(0.0f));
    frame->pivot(Vec2(0.5f));
    // Dividing by the scale turns pixels into canvas units. For corners (100, 100) and (250, 180)
    // at a scale of 2, the centre is (87.5, 70) and the size 75x40 plus 16, or 91x56, leaving a
    // margin of 8 units on each side.
    frame->anchoredPosition((c[0] + c[2]) * 0.5f / unit);
    frame->sizeDelta((c[2] - c[0]) / unit + Vec2(16.0f));
}

}  // namespace vb
