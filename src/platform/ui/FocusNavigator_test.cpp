#include "platform/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// A menu of two rows of three buttons, with a navigator driven by a gamepad.
struct Menu : UiTestWorld {
    FocusNavigator& nav = world.create("Navigator").addComponent<FocusNavigator>();
    std::vector<Button*> grid;
    std::vector<int> clicks = std::vector<int>(6, 0);
    int backs = 0;

    Menu() {
        for (int i = 0; i < 6; ++i) {
            Vec2 at(float(i % 3 - 1) * 200.0f, i < 3 ? 100.0f : -100.0f);
            Button& b = widget<Button>("Button" + std::to_string(i), at, {150, 80});
            b.onClick.addListener([this, i] { ++clicks[size_t(i)]; });
            grid.push_back(&b);
        }
        nav.onBack.addListener([this] { ++backs; });
        world.step(1);
    }
    void press(const std::string& button) {
        input.pressGamepadButton(button);
        world.step(1);
        input.releaseGamepadButton(button);
        world.step(1);
    }
    int focusedIndex() const {
        for (size_t i = 0; i < grid.size(); ++i)
            if (nav.focused() == grid[i]) return int(i);
        return -1;
    }
};

}  // namespace

TEST(FocusNavigator, ThePadMovesTheFocusToTheNeighbourThatWayAndAClicksIt) {
    Menu m;
    EXPECT_EQ(m.nav.focused(), nullptr);  // nothing shows focus until a gamepad is used
    m.press("DPadDown");                  // the first move lands nearest the top-left corner
    EXPECT_EQ(m.focusedIndex(), 0);
    EXPECT_TRUE(m.grid[0]->isHighlighted());

    struct Step {
        const char* button;
        int expected;
    };
    const Step steps[] = {{"DPadRight", 1}, {"DPadRight", 2}, {"DPadRight", 2},  // stays at the edge
                          {"DPadDown", 5},  {"DPadLeft", 4},  {"DPadUp", 1}};
    for (const Step& s : steps) {
        m.press(s.button);
        EXPECT_EQ(m.focusedIndex(), s.expected) << s.button;
    }
    EXPECT_FALSE(m.grid[0]->isHighlighted());

    m.press("A");
    EXPECT_EQ(m.clicks, (std::vector<int>{0, 1, 0, 0, 0, 0}));
    m.press("B");
    EXPECT_EQ(m.backs, 1);
    EXPECT_EQ(m.clicks[1], 1);  // B clicks nothing
}

TEST(FocusNavigator, AHeldStickMovesOnceThenRepeatsAfterADelay) {
    Menu m;
    m.press("DPadDown");
    m.input.setGamepadAxis("LeftStickX", 0.9f);
    m.world.step(1);
    EXPECT_EQ(m.focusedIndex(), 1);
    m.world.run(m.nav.repeatDelay - 0.1f);
    EXPECT_EQ(m.focusedIndex(), 1);  // no repeat yet
    m.world.run(0.2f);
    EXPECT_EQ(m.focusedIndex(), 2);
    m.input.setGamepadAxis("LeftStickX", 0.2f);  // back inside the dead zone
    m.world.step(1);
    m.input.setGamepadAxis("LeftStickX", -0.9f);
    m.world.step(1);
    EXPECT_EQ(m.focusedIndex(), 1);
}

TEST(FocusNavigator, APopupKeepsTheFocusAndClosingItHandsTheFocusBack) {
    Menu m;
    m.press("DPadDown");
    m.press("DPadRight");
    ASSERT_EQ(m.focusedIndex(), 1);

    // A dimmer over the whole screen and a popup with one button on it.
    Entity& popup = m.rect("Popup", {0, 0}, {1280, 720}).entity();
    popup.addComponent<Image>();
    int ok = 0;
    Button& okButton = m.widget<Button>("Ok", {0, -250}, {150, 80}, &popup);
    okButton.onClick.addListener([&] { ++ok; });
    m.world.step(1);
    EXPECT_EQ(m.nav.focused(), &okButton);  // the covered screen's widgets cannot be reached
    m.press("DPadUp");
    EXPECT_EQ(m.nav.focused(), &okButton);
    m.press("A");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(m.clicks[1], 0);

    popup.addComponent<CanvasGroup>().blocksRaycasts = false;  // it closes and lets touches through
    okButton.interactable(false);
    m.world.step(1);
    EXPECT_EQ(m.focusedIndex(), 0);
    m.grid[0]->interactable(false);
    m.world.step(1);
    EXPECT_EQ(m.focusedIndex(), 3);  // a widget that stops being interactable gives the focus up
}

TEST(FocusNavigator, LeftAndRightStepAFocusedSliderAndOnlyWidgetsUnderTheRootsCount) {
    Menu m;
    Entity& panel = m.rect("Panel", {0, -280}, {600, 100}).entity();
    Slider& slider = m.widget<Slider>("Sensitivity", {0, 0}, {400, 40}, &panel);
    slider.value(0.5f);
    m.nav.roots = {Ref<Entity>(&panel)};
    m.press("DPadDown");
    ASSERT_EQ(m.nav.focused(), &slider);
    m.press("DPadRight");
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    m.press("DPadLeft");
    m.press("DPadLeft");
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    m.press("DPadUp");  // the grid lies outside the roots
    EXPECT_EQ(m.nav.focused(), &slider);
}
