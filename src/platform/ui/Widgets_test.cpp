/*
 * Drives the widgets in a headless world, with touches that pass through the input system and the
 * pointer router as the world steps. Menu builds a scene from JSON text, while the later tests put
 * their widgets together in code. Listeners named in the scene report to a UiProbe and those added
 * in code to local variables, so the tests can check who was called, how often and in which order.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/testkit/UiTestKit.h"

using namespace vb;
using testkit::UiTestWorld;

namespace {

// Scene listeners name their method by a string, so a method has to be listed in describe() before
// the JSON can call it.
struct UiProbe : Component {
    std::vector<std::string> calls;
    void Clicked() { calls.push_back("Clicked"); }
    void Sound(bool on) { calls.push_back(std::string("Sound ") + (on ? "on" : "off")); }
    void Sensitivity(float v) { calls.push_back("Sensitivity " + std::to_string(v)); }
    static void describe(TypeInfo<UiProbe>& t) {
        t.method("Clicked", &UiProbe::Clicked)
            .method("Sound", &UiProbe::Sound)
            .method("Sensitivity", &UiProbe::Sensitivity);
    }
};
void registerProbe(Registry& r) {
    r.add<UiProbe>();
}

// Tests reach these entities by position: 0 probe, 1 canvas, 2 play, 3 label, 4 sound, 5 sens. A
// new entity belongs at the end, or the indices must change. The label covers the button but is no
// raycast target, so taps reach the image beneath it. The slider's value of 9 lies above its
// maximum on purpose.
const char* kMenu = R"({"entities": [
  {"id": "probe", "components": [{"type": "UiProbe"}]},
  {"id": "canvas", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay"}, {"type": "RectTransform"}]},
  {"id": "play", "parent": "#canvas", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 60]},
     {"type": "Image", "color": "#FF8000FF", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5},
     {"type": "Button", "onClick": [{"target": "#probe", "component": "UiProbe", "method": "Clicked"}]}]},
  {"id": "label", "parent": "#play", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "Text", "text": "Play", "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": false}]},
  {"id": "sound", "parent": "#canvas", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 150]}, {"type": "Image"},
     {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": "#probe", "component": "UiProbe", "method": "Sound"}]}]},
  {"id": "sens", "parent": "#canvas", "components": [
     {"type": "RectTransform"}, {"type": "Image"},
     {"type": "Slider", "minValue": 0.5, "maxValue": 2.5, "value": 9,
      "onValueChanged": [{"target": "#probe", "component": "UiProbe", "method": "Sensitivity"}]}]}]})";

// Parses and builds the scene, then steps once so that the components come alive before a test
// reads them. UiTestWorld::screen() suits this scene's canvas too, since it is an overlay on the
// same 1280x720 screen.
struct Menu {
    UiTestWorld w{{registerProbe}};
    std::vector<Entity*> built;
    Menu() {
        SceneDoc doc;
        std::string error;
        EXPECT_TRUE(SceneFile::parse(kMenu, "menu.json", w.world.engine(), doc, error)) << error;
        built = SceneBuilder::build(w.world.engine(), doc);
        w.world.step();
    }
    UiProbe& probe() { return *built[0]->getComponent<UiProbe>(); }
    // The entity at i must carry a T, because the pointer is dereferenced without a check.
    template <class T>
    T& get(int i) {
        return *built[size_t(i)]->getComponent<T>();
    }
};

}  // namespace

TEST(Button, SceneListenersStayWhenCodeListenersAreRemoved) {
    Menu m;
    auto& play = m.get<Button>(2);
    int codeClicks = 0;
    play.onClick.addListener([&] { ++codeClicks; });
    int token = play.onClick.addListener([&] { codeClicks += 10; });
    play.onClick.removeListener(token);
    // Canvas point (0, -100) is pixel (640, 260), the middle of the play button.
    m.w.tap(UiTestWorld::screen({0, -100}));
    EXPECT_EQ(m.probe().calls, std::vector<std::string>{"Clicked"});
    // Had the removed listener still been called, this would be 11.
    EXPECT_EQ(codeClicks, 1);

    // Drops the listeners added in code. The scene's own one stays, so the next tap raises the
    // probe's count to 2 while codeClicks stays at 1.
    play.onClick.removeAllListeners();  // the screen replacing its actions
    m.w.tap(UiTestWorld::screen({0, -100}));
    EXPECT_EQ(m.probe().calls.size(), 2u);
    EXPECT_EQ(codeClicks, 1);
    EXPECT_EQ(play.onClick.persistentCount(), 1u);

    play.interactable(false);
    play.click();
    m.w.tap(UiTestWorld::screen({0, -100}));
    EXPECT_EQ(m.probe().calls.size(), 2u);  // neither code nor a pointer clicks a disabled button
}

TEST(Widgets, SceneFilesConfigureEveryWidget) {
    Menu m;
    auto& image = m.get<Image>(2);
    EXPECT_EQ(image.imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
    // The scene names no target graphic; the button has taken the image on its own entity.
    EXPECT_EQ(m.get<Button>(2).targetGraphic.get(), &image);
    auto& label = m.get<Text>(3);
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    // Anchors from 0 to 1 with a zero sizeDelta stretch the label over its parent, so it gets the
    // button's 200 by 60.
    EXPECT_EQ(label.rectTransform()->size(), Vec2(200, 60));
    EXPECT_TRUE(m.get<Toggle>(4).isOn());
    EXPECT_FLOAT_EQ(m.get<Slider>(5).value(), 2.5f);  // clamped when it came alive, without a report
    EXPECT_TRUE(m.probe().calls.empty());

    SceneDoc doc;
    std::string error;
    std::string bad = kMenu;
    // 14 is the length of "MiddleCenter" with both quotes. The shorter word is no TextAnchor name,
    // so parsing has to fail.
    bad.replace(bad.find("\"MiddleCenter\""), 14, "\"Middle\"");
    EXPECT_FALSE(SceneFile::parse(bad, "menu.json", m.w.world.engine(), doc, error));
    // The message has to lead to the mistake: file, entity, component, property and the bad value.
    for (const char* part : {"menu.json", "label", "Text", "alignment", "Middle"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
}

TEST(Toggle, ValueListenersHearChangesAndUsableFlagGatesClicks) {
    Menu m;
    auto& sound = m.get<Toggle>(4);
    // The scene starts this toggle on, so the tap turns it off, which gives the single report
    // expected below.
    m.w.tap(UiTestWorld::screen({0, 150}));
    EXPECT_FALSE(sound.isOn());
    sound.setIsOnWithoutNotify(true);
    sound.isOn(true);  // no change, no report
    EXPECT_EQ(m.probe().calls, std::vector<std::string>{"Sound off"});
    sound.interactable(false);
    m.w.tap(UiTestWorld::screen({0, 150}));
    // Still on, as set silently above: the tap on the disabled toggle did nothing.
    EXPECT_TRUE(sound.isOn());
    sound.onValueChanged.removeAllListeners();
    // The flag stops pointers, not code: this changes the value of a disabled toggle and is
    // reported.
    sound.isOn(false);
    EXPECT_EQ(m.probe().calls.size(), 2u);  // the scene's listener remains
}

TEST(ToggleGroup, TheSwitchTurningOffIsReportedFirst) {
    UiTestWorld w;
    Entity& groupEntity = w.world.create("Players", &w.canvasEntity);
    auto& group = groupEntity.addComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -200, 0 and 200 with a width of 100 leave gaps, so each tap meets exactly
        // one toggle.
        auto& t =
            w.widget<Toggle>("Player" + std::to_string(i), {-200.0f + 200.0f * float(i), 0}, {100, 100});
        t.group(&group);
        t.onValueChanged.addListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(&t);
    }
    w.world.step();
    EXPECT_TRUE(toggles[0]->isOn());  // a group that may not be all off switches its first one on
    log.clear();

    // x = 200 is the third toggle, number 2 in the log.
    w.tap(UiTestWorld::screen({200, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"0 off", "2 on"}));
    log.clear();
    w.tap(UiTestWorld::screen({200, 0}));  // the one that is on stays on and says so again
    EXPECT_EQ(log, std::vector<std::string>{"2 on"});
    EXPECT_EQ(group.activeToggles(), std::vector<Toggle*>{toggles[2]});

    // From here on a tap on the active toggle may leave the group with none on.
    group.allowSwitchOff = true;
    log.clear();
    w.tap(UiTestWorld::screen({200, 0}));
    EXPECT_EQ(log, std::vector<std::string>{"2 off"});
    EXPECT_FALSE(group.anyTogglesOn());

    toggles[1]->isOn(true);
    toggles[1]->entity().setActive(false);  // an inactive member leaves the group
    // Would switch toggle 1 off if it were still a member.
    toggles[0]->isOn(true);
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST(Slider, ClampsRoundsAndFollowsThePointer) {
    UiTestWorld w;
    auto& slider = w.widget<Slider>("Sensitivity", {0, 0}, {400, 40});
    RectTransform& area = w.rect("Fill Area", {0, 0}, {0, 0}, &slider.entity());
    // The area stretches over the slider, so the fill's anchors read directly as fractions of the
    // slider's width.
    area.anchors({0, 0}, {1, 1});
    RectTransform& fill = w.rect("Fill", {0, 0}, {0, 0}, &area.entity());
    slider.fillRect = &fill;
    slider.minValue(1.0f);
    slider.maxValue(3.0f);
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // Clamped to 3, which is the one value reported.
    slider.value(10.0f);
    slider.value(3.0f);  // already there after clamping: nothing to report
    EXPECT_EQ(heard, std::vector<float>{3.0f});
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);

    // Press at a quarter of the way, then drag to three quarters: no threshold for sliders.
    w.input.touchDown(0, UiTestWorld::screen({-100, 0}));
    w.world.step();
    // The slider spans x from -200 to 200, so -100 is (200 - 100) / 400 = 0.25 of the way, and 1 +
    // 0.25 * (3 - 1) = 1.5. The drag to 100 gives 0.75 and so 2.5; its 5 units of vertical drift
    // don't count.
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);
    w.input.touchMove(0, UiTestWorld::screen({100, 5}));
    w.world.step();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    w.input.touchUp(0);
    w.world.step();

    slider.wholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);  // 2.5 rounds to the nearest whole number
    slider.direction = SliderDirection::RightToLeft;
    slider.value(1.0f);
    // Right to left, the fill grows from the right edge. At the minimum its left anchor sits on
    // that edge too, leaving it no width.
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 1.0f);
    EXPECT_EQ(heard.back(), 1.0f);
}

TEST(CanvasGroup, AlphaAndFlagsCombineDownTheHierarchy) {
    UiTestWorld w;
    RectTransform& screen = w.rect("Screen", {0, 0}, {600, 400});
    auto& outer = screen.entity().addComponent<CanvasGroup>();
    RectTransform& card = w.rect("Card", {0, 0}, {300, 200}, &screen.entity());
    auto& inner = card.entity().addComponent<CanvasGroup>();
    auto& ok = w.widget<Button>("Ok", {0, 0}, {100, 40}, &card.entity());
    auto& okImage = *ok.getComponent<Image>();
    okImage.color.a = 0.8f;

    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    // 0.8 of the image times 0.5 for each of the two groups.
    EXPECT_FLOAT_EQ(okImage.finalAlpha(), 0.2f);
    outer.interactable = false;
    EXPECT_FALSE(ok.isInteractable());
    EXPECT_EQ(ok.state(), SelectionState::Disabled);
    inner.ignoreParentGroups = true;  // the card starts afresh
    EXPECT_TRUE(ok.isInteractable());
    // The outer group no longer counts, which leaves 0.8 * 0.5.
    EXPECT_FLOAT_EQ(okImage.finalAlpha(), 0.4f);
    // A disabled group loses its ignoreParentGroups along with its alpha, so the outer group
    // applies again and blocks the button.
    inner.enabled(false);
    EXPECT_FALSE(ok.isInteractable());

    auto items = w.ui.drawList();
    // The screen and the card have rectangles but no graphics, so the button's image is the sole
    // item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic, &okImage);
    // 0.5 is now the outer group's alpha, and the disabled button adds its tint.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f * 0.8f * ok.disabledColor.a);
    // Corner 0 is the bottom left: half of 100 by 40 away from the centre, at pixel (590, 340).
    EXPECT_EQ(items[0].corners[0], UiTestWorld::screen({-50, -20}));
}
