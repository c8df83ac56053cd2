// The settings screen and the small effects: the sound button and its camera source, the sensitivity
// slider, the done button, the scrolling background and the spinner.
#include <gtest/gtest.h>

#include "frontend/Rotate.h"
#include "frontend/UIManager.h"
#include "frontend/UISetting.h"
#include "frontend/repeatBackground.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"

using testkit::ScreenTestWorld;

namespace {

// Holds a settings component that is not yet live, so a test can set its controls and stored
// preferences before open() starts it. The member order matters: listener and settings are both
// created through w, which must exist first.
struct SettingsScreen {
    ScreenTestWorld w;
    vb::AudioSource& listener = makeCamera();
    UISetting& settings = w.pending<UISetting>("Settings");

    explicit SettingsScreen(const std::string& scene = {}) : w(scene) {
        settings.btn_Sound = &w.button("Sound");
        settings.btn_Done = &w.button("Done");
        settings.slider_Sensitivity = &w.control<vb::Slider>("Sensitivity");
        // The sensitivities used below, 1.25 and 0.6, lie inside this range, so the slider's
        // limits do not alter them.
        settings.slider_Sensitivity->minValue(0.1f);
        settings.slider_Sensitivity->maxValue(2.0f);
        // Only the on picture is loaded. spr_Off stays empty, which lets a test recognise the off
        // state by an image without a sprite.
        settings.spr_On = w.world.engine().assets().load<vb::Sprite>("textures/checker.png");
    }
    void open() {
        w.goLive(settings);
        w.world.step();
    }
    vb::Image& soundImage() { return *settings.btn_Sound->getComponent<vb::Image>(); }

private:
    vb::AudioSource& makeCamera() {
        vb::Entity& camera = w.world.create("Camera");
        // UISetting finds the camera by this tag; without it the mute flag would never change.
        camera.tag("MainCamera");
        return camera.addComponent<vb::AudioSource>();
    }
};

TEST(UISettingTest, AFreshInstallShowsSoundOnAndTwoPressesComeBack) {
    SettingsScreen s;
    // Starts muted, so the check after opening proves that the screen cleared the flag.
    s.listener.mute = true;
    s.open();
    EXPECT_FALSE(s.listener.mute);
    EXPECT_EQ(s.soundImage().sprite, s.settings.spr_On);

    s.settings.btn_Sound->click();
    EXPECT_EQ(s.w.prefs().getInt("sound"), 1);
    EXPECT_TRUE(s.listener.mute);
    EXPECT_FALSE(s.soundImage().sprite) << "the off picture";

    s.settings.btn_Sound->click();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(s.w.prefs().getInt("sound", -1), 0);
    EXPECT_FALSE(s.listener.mute);
    EXPECT_EQ(s.soundImage().sprite, s.settings.spr_On);
}

TEST(UISettingTest, AnyNonZeroSoundValueMutes) {
    SettingsScreen s;
    s.w.prefs().setInt("sound", 7);
    s.open();
    EXPECT_TRUE(s.listener.mute);
    // 7 counts as off, so the toggle turns the sound on and stores 0, not 1.
    s.settings.OnSoundToggle();
    EXPECT_EQ(s.w.prefs().getInt("sound", -1), 0);
}

TEST(UISettingTest, TheSliderStartsAtTheStoredSensitivityAndStoresEveryChange) {
    SettingsScreen s;
    // Must be stored before open(), because the slider is loaded on the component's first run.
    s.w.prefs().setFloat("Sensitivity", 1.25f);
    s.open();
    EXPECT_FLOAT_EQ(s.settings.slider_Sensitivity->value(), 1.25f);
    s.settings.slider_Sensitivity->value(0.6f);
    EXPECT_FLOAT_EQ(s.w.prefs().getFloat("Sensitivity"), 0.6f);
}

TEST(UISettingTest, DoneGoesBackAndWithNoHistoryDoesNothingElse) {
    SettingsScreen s("MainMenuZedirez");
    ASSERT_TRUE(s.w.sceneLoaded);
    s.open();
    UIManager* screens = UIManager::Instance();
    ASSERT_NE(screens, nullptr);
    // Nothing has been visited yet, so going back must leave the main menu active.
    s.settings.btn_Done->click();
    s.w.world.run(0.5f);
    EXPECT_EQ(screens->activeScreen->screenID, UIScreenType::MainMenu);

    screens->GoToScreen(UIScreenType::Settings);
    // Time for the screen change to finish before the done button is pressed.
    s.w.world.run(1.0f);
    ASSERT_EQ(screens->activeScreen->screenID, UIScreenType::Settings);
    s.settings.btn_Done->click();
    s.w.world.run(1.0f);
    EXPECT_EQ(screens->activeScreen->screenID, UIScreenType::MainMenu);
}

TEST(RepeatBackgroundTest, ScrollsTheMainTextureUpWithTheClock) {
    ScreenTestWorld w;
    vb::Entity& quad = w.world.create("Backdrop");
    auto& renderer = quad.addComponent<vb::MeshRenderer>();
    auto& scroll = quad.addComponent<repeatBackground>();
    scroll.scrollSpeed = 0.25f;
    w.world.run(2.0f);
    EXPECT_EQ(renderer.material.mainTextureOffset.x, 0.0f);
    // The offset is compared with the clock itself, so the tolerance can be tight. The next check,
    // 2 s * 0.25 = 0.5, is looser because the clock need not stand at exactly 2 s.
    EXPECT_NEAR(renderer.material.mainTextureOffset.y, vb::Time::time() * 0.25f, 1e-5f);
    EXPECT_NEAR(renderer.material.mainTextureOffset.y, 0.5f, 0.01f);

    // Without a renderer the component must report the problem and get through a frame.
    vb::Entity& bare = w.world.create("NoRenderer");
    bare.addComponent<repeatBackground>();
    w.world.step();
    EXPECT_TRUE(w.world.logged("repeatBackground on \"NoRenderer\" needs a MeshRenderer"));
}

// Ten frames at speed 3 give 30 degrees. The frames last 0.1 s, so a turn scaled by time would
// reach only 3 degrees and fail.
TEST(RotateTest, TurnsAboutItsOwnAxisByTheSameAmountEveryFrameWhateverTheFrameTime) {
    struct Case {
        Rotate::Axis axis;
        vb::Vec3 unit;
    };
    for (Case c : {Case{Rotate::Axis::X_axis, {1, 0, 0}}, Case{Rotate::Axis::Y_axis, {0, 1, 0}},
                   Case{Rotate::Axis::Z_axis, {0, 0, 1}}}) {
        ScreenTestWorld w;
        vb::Entity& e = w.world.create("Spinner");
        e.transform().localEulerAngles({0, 0, 0});
        auto& spin = e.addComponent<Rotate>();
        spin.axis = c.axis;
        spin.speed = 3.0f;
        w.world.frameTime = 0.1f;
        w.world.step(10);
        vb::Quat expected = vb::math::euler(c.unit * 30.0f);
        // A quaternion and its negative describe the same rotation, so the dot product may be near
        // 1 or -1; the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(e.transform().localRotation(), expected)), 1.0f, 1e-4f);
    }
}

}  // namespace
