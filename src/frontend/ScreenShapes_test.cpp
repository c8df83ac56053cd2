// Every screen and the popup of the real main menu, laid out on the phone shapes the game ships for:
// each control a player can press lies wholly inside the safe area and clear of the banner's strip.
#include <gtest/gtest.h>

#include "frontend/UIManager.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

using testkit::ScreenTestWorld;

namespace {

struct Shape {
    const char* name;
    vb::Vec2 pixels;
    vb::ScreenInsets device;  // a notch and a home bar on the tall phones
};

const Shape kShapes[] = {
    {"4:3", {1440, 1080}, {}},
    {"16:9", {1920, 1080}, {}},
    {"18:9", {2160, 1080}, {}},
    {"19.5:9", {2340, 1080}, {88, 88, 0, 42}},
    {"20:9", {2400, 1080}, {96, 96, 0, 42}},
    {"21:9", {2520, 1080}, {110, 110, 0, 42}},
};

struct Box {
    vb::Vec2 min, max;
};

Box boxOf(const vb::Graphic& g) {
    auto c = g.screenCorners();
    Box b{c[0], c[0]};
    for (const vb::Vec2& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

std::string describe(const Box& b) {
    return "(" + std::to_string(int(b.min.x)) + "," + std::to_string(int(b.min.y)) + ")-(" +
           std::to_string(int(b.max.x)) + "," + std::to_string(int(b.max.y)) + ")";
}

struct Menu {
    ScreenTestWorld w{"MainMenuZedirez"};
    vb::UiSystem& ui = *w.world.engine().system<vb::UiSystem>();

    // The banner as the ad networks draw it along the bottom edge.
    Box bannerStrip() {
        vb::AdPresenter& presenter = w.world.engine().system<vb::AdNetworks>()->presenter();
        presenter.useOverlay = true;
        presenter.showBanner("Kavell", "banner", false);
        vb::Entity* strip = presenter.banner()->children().front();
        Box b = boxOf(*strip->getComponent<vb::Graphic>());
        // The whole band across the screen, not only the drawn strip: nothing may sit beside it either.
        return {{0.0f, b.min.y}, {ui.screenSize().x, b.max.y}};
    }

    void checkEveryControl(const Shape& shape, const Box& banner, const std::string& when) {
        const float eps = 0.5f;
        vb::Vec2 screen = shape.pixels;
        for (vb::Selectable* s : w.world.engine().findAll<vb::Selectable>(true)) {
            vb::Entity& e = s->entity();
            if (&e.root() == presenter().banner()) continue;
            auto* g = e.getComponent<vb::Graphic>();
            if (!g || !g->rectTransform()) continue;
            Box b = boxOf(*g);
            if (b.max.x - b.min.x < 1.0f) continue;  // scaled to nothing: a closed popup
            std::string where = std::string(shape.name) + " " + when + ": " + e.name() + " " + describe(b);
            EXPECT_GE(b.min.x, shape.device.left - eps) << where;
            EXPECT_LE(b.max.x, screen.x - shape.device.right + eps) << where;
            EXPECT_GE(b.min.y, shape.device.bottom - eps) << where;
            EXPECT_LE(b.max.y, screen.y - shape.device.top + eps) << where;
            EXPECT_GE(b.min.y, banner.max.y - eps) << where << " is in the banner's strip";
        }
    }

    vb::AdPresenter& presenter() { return w.world.engine().system<vb::AdNetworks>()->presenter(); }
};

TEST(ScreenShapesTest, EveryControlOfEveryScreenAndPopupIsInsideTheSafeAreaAndClearOfTheBanner) {
    Menu m;
    ASSERT_TRUE(m.w.sceneLoaded);
    m.w.world.step(2);
    UIManager* manager = UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Panels a screen opens over itself (the carousel's confirmations) are checked too: they are laid out
    // whether shown or not, and every screen's controls are in the scene at once.
    for (const Shape& shape : kShapes) {
        m.ui.setScreenSize(shape.pixels);
        m.ui.setSafeAreaInsets(shape.device);
        m.w.world.step();
        Box banner = m.bannerStrip();
        m.checkEveryControl(shape, banner, "screens");

        manager->ShowPopup(UIPopupType::TwoButtonPopup, "Title", "Text", {{"Yes", [] {}}, {"No", [] {}}});
        m.w.world.run(0.6f);
        m.checkEveryControl(shape, banner, "two-button popup");
        manager->ShowPopup(PopupInEffects::Left, UIPopupType::OneButtonPopup, "Title", "Text",
                           {{"OK", [] {}}});
        m.w.world.run(0.6f);
        m.checkEveryControl(shape, banner, "one-button popup");
        manager->DismissPopup();
        m.w.world.run(0.6f);
    }
}

}  // namespace
