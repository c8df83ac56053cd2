#pragma once
// Puts a network's ad on screen. With a window it is a full-screen "Advertisement" panel on top of every
// other canvas, whose close button ends the show; without one the show is logged and ends by itself after
// the configured time. Banners are a strip at the top or bottom edge (logged without a window).
//
// The panels are ordinary interface entities (a screen-overlay canvas with images, texts and a button),
// kept across scene loads, so the renderer draws them like any other canvas.
#include <functional>
#include <string>

#include "platform/core/Entity.h"

namespace vb {

class Engine;

class AdPresenter {
public:
    static constexpr int kOverlaySortingOrder = 32000;  // above every canvas of the game

    explicit AdPresenter(Engine& engine);

    bool useOverlay;                   // a window shows panels; defaults to whether the run has one
    float headlessShowSeconds = 3.0f;  // without a panel a show closes by itself after this long

    // Starts a full-screen show; onClosed runs once when it ends. False (and nothing shown) while another
    // show is on screen.
    bool present(const std::string& network, const std::string& what, std::function<void()> onClosed);
    bool showing() const { return bool(onClosed_); }
    const std::string& showingWhat() const { return what_; }
    void close();  // the close button; also how a headless show ends
    void update(double now);

    void showBanner(const std::string& network, const std::string& what, bool atTop);
    bool bannerShown() const { return !bannerNetwork_.empty(); }
    bool bannerAtTop() const { return bannerTop_; }
    const std::string& bannerNetwork() const { return bannerNetwork_; }

    Entity* overlay() const { return overlay_.get(); }
    Entity* banner() const { return banner_.get(); }

private:
    Entity& buildOverlay(const std::string& label);
    Entity& buildBanner(const std::string& label, bool atTop);

    Engine& engine_;
    std::function<void()> onClosed_;
    std::string what_;
    double closesAt_ = -1.0;  // headless shows only
    Ref<Entity> overlay_;
    Ref<Entity> banner_;
    std::string bannerNetwork_;
    bool bannerTop_ = false;
};

}  // namespace vb
