/*
 * Keeps the registered canvases and safe areas, lays them out and turns them into one
 * back-to-front draw list. Hit tests walk that same list backwards, so whatever is drawn on top is
 * met first. In a frame, beginFrame() hands the input to the pointer router, and afterLateFrame()
 * advances tweens, then fades, then lays out, so the layout includes what the animation has just
 * moved.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchLookPad.h"
#include "platform/ui/TouchStick.h"

namespace vb {

UiSystem::UiSystem(Engine& engine) : System(engine) {}

// Needs a current engine on which registerUiTypes has run.
UiSystem& UiSystem::current() {
    UiSystem* ui = Engine::current().system<UiSystem>();
    assert(ui && "registerUiTypes was not called");
    return *ui;
}

void UiSystem::setScreenSize(Vec2 pixels) {
    // Keeps both sides at one pixel or more: a size of 0 by 720 is stored as 1 by 720.
    screen_ = glm::max(pixels, Vec2(1.0f));
    layout();
}

void UiSystem::setSafeAreaInsets(const ScreenInsets& pixels) {
    insets_ = pixels;
    layout();
}

namespace {
// Adding twice keeps the first position, which matters because canvases of equal rank are drawn in
// list order.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}
// Also drops references whose object has gone, so the list is tidied on each removal.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r == ref || !r; }),
               list.end());
}
}  // namespace

void UiSystem::add(Canvas& canvas) {
    addOnce(canvases_, canvas);
}
void UiSystem::remove(Canvas& canvas) {
    removeFrom(canvases_, canvas);
}
void UiSystem::add(SafeArea& area) {
    addOnce(safeAreas_, area);
}
void UiSystem::remove(SafeArea& area) {
    removeFrom(safeAreas_, area);
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && !c->destroyed() && c->enabled() && c->entity().activeInHierarchy() && c->isRootCanvas())
            roots.push_back(c);
    }
    // Overlays come after all the others whatever their order: a camera canvas with sortingOrder 5
    // still precedes an overlay with 0. The sort is stable, so ties stay in the order of
    // registration.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->isOverlay() != b->isOverlay()) return !a->isOverlay();
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

namespace {

// The first selectable on the graphic's own entity that targets it decides the tint. White is the
// neutral answer, since the caller multiplies by it.
Color tintFor(const Graphic& g) {
    for (Selectable* s : g.entity().getComponents<Selectable>())
        if (s->targetGraphic.get() == &g) return s->tint();
    return Color::white();
}

// Appends an entity's own graphics before those of its children, so children are drawn over their
// parent and later siblings over earlier ones.
void collect(Entity& e, Canvas& root, std::vector<UiDrawItem>& out) {
    if (!e.activeInHierarchy()) return;
    // A disabled nested canvas hides its whole subtree, whereas a disabled graphic below is
    // skipped alone and its children are still visited.
    if (auto* nested = e.getComponent<Canvas>(); nested && !nested->enabled()) return;
    for (const auto& c : e.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
        Color tint = tintFor(*g);
        // A final alpha of 0.4 under a tint alpha of 0.5 is drawn at 0.2.
        Color color{g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->finalAlpha() * tint.a};
        out.push_back({g, &root, g->screenCorners(), color});
    }
    for (Entity* child : e.children()) collect(*child, root, out);
}

}  // namespace

// The items hold plain pointers, so use the list before any graphic or canvas in it can be
// destroyed.
std::vector<UiDrawItem> UiSystem::drawList() const {
    std::vector<UiDrawItem> out;
    for (Canvas* root : rootCanvases()) collect(root->entity(), *root, out);
    return out;
}

std::vector<UiHit> UiSystem::raycastAll(Vec2 screen) const {
    std::vector<UiHit> hits;
    std::vector<UiDrawItem> items = drawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        // A graphic that fails either test lets the pointer through to whatever lies beneath it.
        if (!g->raycastTarget || !CanvasGroup::combinedFor(g->entity()).blocksRaycasts) continue;
        Component* camera = it->canvas->eventCamera();
        if (g->hitBy(screen, camera)) hits.push_back({Ref<Graphic>(g), Ref<Component>(camera)});
    }
    return hits;
}

// Tests the whole list and keeps the topmost hit, or returns nothing if no graphic was hit.
std::optional<UiHit> UiSystem::raycast(Vec2 screen) const {
    auto hits = raycastAll(screen);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Safe areas are fitted before the trees, so the pass over each tree comes after their change.
// Each root is placed before its descendants are laid out. Canvases that rootCanvases() leaves out
// are not laid out here.
void UiSystem::layout() {
    for (const Ref<SafeArea>& area : safeAreas_)
        if (SafeArea* a = area.get()) a->fit();
    for (Canvas* root : rootCanvases()) {
        root->place();
        layOutTree(root->entity());
    }
}

// A graphic is listed once however often it is tracked; a second entry would advance its fade
// twice in a frame.
void UiSystem::trackFade(Graphic& graphic) {
    Ref<Graphic> ref(&graphic);
    if (std::find(fading_.begin(), fading_.end(), ref) == fading_.end()) fading_.push_back(ref);
}

// Layout runs once a frame, after the late step; rectangles touched in between (a new entity, a moved
// panel) lay themselves out when they are read, so pointers still meet them where they are drawn.
void UiSystem::beginFrame() {
    if (Input* input = engine().system<Input>()) router_.update(*input);
}

void UiSystem::afterLateFrame(float deltaTime) {
    // deltaTime serves as the scaled time, so the real time for tweens and fades that ignore
    // scaling is taken from the clock.
    float real = engine().clock().unscaledDeltaTime;
    tweens_.advance(deltaTime, real);
    std::vector<Ref<Graphic>> fading;
    // Emptying the member first lets trackFade() add to it while the loop walks the local list.
    // Graphics added meanwhile have their turn next frame.
    fading.swap(fading_);
    for (const auto& ref : fading) {
        Graphic* g = ref.get();
        if (!g || !g->isActiveAndEnabled()) continue;  // a fade stops with its widget
        g->advanceFade(deltaTime, real);
        if (g->isCrossFading()) trackFade(*g);
    }
    // Last, so that positions set by tweens in this frame show in the next draw list.
    layout();
}

// Scene files use these names, as in an alignment of "MiddleCenter". The type of a new widget has
// to be added here as well.
void registerUiTypes(Registry& registry) {
    registerInputTypes(registry);  // first, so pointers see the input of the frame they run in
    registry.enumeration<RenderMode>(
        "RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    registry.enumeration<ScreenMatchMode>("ScreenMatchMode",
                                          {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    registry.enumeration<ScreenEdge>("ScreenEdge", {{"Bottom", 0}, {"Top", 1}});
    registry.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                                    {"UpperCenter", 1},
                                                    {"UpperRight", 2},
                                                    {"MiddleLeft", 3},
                                                    {"MiddleCenter", 4},
                                                    {"MiddleRight", 5},
                                                    {"LowerLeft", 6},
                                                    {"LowerCenter", 7},
                                                    {"LowerRight", 8}});
    registry.enumeration<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    registry.enumeration<FillMethod>(
        "FillMethod",
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    registry.enumeration<SliderDirection>(
        "SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    registerEaseEnum(registry);
    registry.add<RectTransform>();
    registry.add<Canvas>();
    registry.add<SafeArea>();
    registry.add<CanvasGroup>();
    registry.add<Text>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<ToggleGroup>();
    registry.add<Slider>();
    registry.add<TouchStick>();
    registry.add<TouchLookPad>();
    registry.add<TouchButton>();
    registry.add<FocusNavigator>();
    registry.system<UiSystem>();
}

}  // namespace vb
