/*
 * Runs one full-screen show at a time and keeps one banner. present() stores the closing callback,
 * whose presence is what marks a show as running, and then either builds a panel that waits for
 * its button or sets a closing time that update() checks. Both ways end in close(), which clears
 * the state before it runs the callback. Panel and banner are built from the same small helpers on
 * canvases that survive scene loads, so they stay until they are destroyed here.
 */
#include "platform/adnetworks/AdPresenter.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vb {

namespace {

RectTransform& rectOn(Entity& e, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
    auto& r = e.addComponent<RectTransform>();
    r.anchors(anchorMin, anchorMax);
    // The pivot is the middle of the anchors, so a rectangle anchored to a corner is also placed
    // by that corner: anchors (1,1) with position (-24,-24) put its top right corner 24 units
    // inside the parent's.
    r.pivot((anchorMin + anchorMax) * 0.5f);
    r.sizeDelta(size);
    r.anchoredPosition(position);
    return r;
}

Text& label(Engine& engine, Entity& parent, const std::string& name, const std::string& text, int size,
            Vec2 anchorMin, Vec2 anchorMax, Vec2 rectSize, Vec2 position) {
    Entity& e = engine.createEntity(name, &parent);
    rectOn(e, anchorMin, anchorMax, rectSize, position);
    auto& t = e.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    // Lets a click on the text reach what lies beneath it, such as the button under the "X".
    t.raycastTarget = false;
    return t;
}

Entity& overlayCanvas(Engine& engine, const std::string& name) {
    Entity& root = engine.createEntity(name);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = AdPresenter::kOverlaySortingOrder;
    // The sizes and offsets given to the builders below are in units of this 1280 by 720 layout.
    canvas.referenceResolution = {1280.0f, 720.0f};
    engine.keepAcrossLoads(root);
    return root;
}

std::string secondsText(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(s));
    return buffer;
}

}  // namespace

// Reads the parameter and not engine_, because useOverlay is declared first and so is initialised
// before engine_.
AdPresenter::AdPresenter(Engine& engine) : useOverlay(!engine.options().headless), engine_(engine) {}

bool AdPresenter::present(const std::string& network, const std::string& what,
                          std::function<void()> onClosed) {
    if (showing()) {
        log("Advertisement: " + network + " " + what + " not shown; " + what_ + " is still on screen");
        return false;
    }
    // showing() tests this function for being set, so a caller without a callback gets one that
    // does nothing; an empty one would make the show count as not running.
    onClosed_ = onClosed ? std::move(onClosed) : [] {};
    what_ = network + " " + what;
    if (useOverlay) {
        overlay_ = &buildOverlay(what_);
        // A negative time keeps update() from ending the show.
        closesAt_ = -1.0;
        log("Advertisement: " + what_ + " on screen");
    } else {
        // Unscaled time, so the game's time scale does not stretch or stop the show. A negative
        // setting counts as 0 and closes at the next update.
        closesAt_ = engine_.clock().unscaledTime + std::max(0.0f, headlessShowSeconds);
        log("Advertisement: " + what_ + " on screen; closes by itself in " +
            secondsText(headlessShowSeconds) + " s");
    }
    return true;
}

void AdPresenter::close() {
    if (!showing()) return;
    if (Entity* e = overlay_.get()) engine_.destroy(*e);
    overlay_.reset();
    closesAt_ = -1.0;
    log("Advertisement: " + what_ + " closed");
    // The callback is taken out and the state cleared before the call, so that present() inside it
    // finds no show running. Clearing afterwards would wipe the show it had just started.
    auto closed = std::move(onClosed_);
    onClosed_ = nullptr;
    what_.clear();
    closed();  // may start the next show
}

void AdPresenter::update(double now) {
    // The tiny tolerance absorbs rounding: a show due at 4.0 closes at 3.9999999999 and not one
    // frame later.
    if (showing() && closesAt_ >= 0.0 && now + 1e-9 >= closesAt_) close();
}

void AdPresenter::showBanner(const std::string& network, const std::string& what, bool atTop) {
    // A new banner replaces the previous one; without a window only the network name and the edge
    // are recorded.
    if (Entity* e = banner_.get()) engine_.destroy(*e);
    banner_.reset();
    bannerNetwork_ = network;
    bannerTop_ = atTop;
    log("Banner: " + network + " " + what + " shown at the " + (atTop ? "top" : "bottom"));
    if (useOverlay) banner_ = &buildBanner(network, atTop);
}

Entity& AdPresenter::buildOverlay(const std::string& what) {
    Entity& root = overlayCanvas(engine_, "Advertisement");
    Entity& backdrop = engine_.createEntity("Backdrop", &root);
    rectOn(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.addComponent<Image>().color = {0.05f, 0.05f, 0.08f, 0.96f};  // also swallows every touch

    label(engine_, backdrop, "Title", "Advertisement", 64, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 100}, {0, 40});
    label(engine_, backdrop, "Network", what, 28, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 50}, {0, -50});

    Entity& close = engine_.createEntity("Close", &backdrop);
    rectOn(close, {1, 1}, {1, 1}, {96, 96}, {-24, -24});
    close.addComponent<Image>().color = {0.85f, 0.85f, 0.85f, 1.0f};
    // The this-> is needed, as the local entity named close hides the method.
    close.addComponent<Button>().onClick.addListener([this] { this->close(); });
    label(engine_, close, "Label", "X", 48, {0, 0}, {1, 1}, {0, 0}, {0, 0}).color = {0.1f, 0.1f, 0.1f, 1.0f};
    return root;
}

Entity& AdPresenter::buildBanner(const std::string& network, bool atTop) {
    Entity& root = overlayCanvas(engine_, "Banner");
    // Serves as both anchor and pivot height: 1 hangs the strip from the top edge, 0 stands it on
    // the bottom edge.
    float edge = atTop ? 1.0f : 0.0f;
    Entity& strip = engine_.createEntity("Strip", &root);
    rectOn(strip, {0.5f, edge}, {0.5f, edge}, {640, 64}, {0, 0});
    strip.addComponent<Image>().color = {0.12f, 0.12f, 0.16f, 0.95f};
    label(engine_, strip, "Label", "Advertisement - " + network, 24, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    return root;
}

}  // namespace vb
