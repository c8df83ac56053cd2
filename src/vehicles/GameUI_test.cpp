/*
 * Checks the gear label, the rev needle and the choice of panels, then how a stored control layout
 * reaches the helicopter and its touch controls. The first three tests build a Hud, whose drive
 * method sets up the chase camera that GameUI reads to tell riding from walking. Where only the
 * dashboard matters ShowVehicleUI is called directly, while the panel test steps the world so that
 * onFrame does the choosing. The last test uses a bare Yard with its own chooser and follow
 * camera.
 */
#include "vehicles/GameUI.h"

#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/FollowTargetCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/VehicleSettings.h"
#include "vehicles/testkit/VehicleYard.h"

using namespace vb;
using vehiclekit::Yard;

namespace {

// The yard with a HUD: the five panel groups, the dashboard and the chase camera on the car.
struct Hud {
    Yard y;
    GameUI* ui = nullptr;
    Text *speed = nullptr, *gear = nullptr;
    Image* needle = nullptr;
    TrafficDriver* driver = nullptr;

    Hud() {
        Entity& root = y.world.create("HUD");
        // Inactive until the wiring is done, so the HUD comes up with its references in place.
        root.setActive(false);
        // The names count: ActivateUI compares them with the controller name it is given.
        auto group = [&](const char* name) {
            return &y.world.create(name, &root).addComponent<CanvasGroup>();
        };
        ui = &root.addComponent<GameUI>();
        ui->panels.vehicleControl = group("VehicleControl");
        ui->panels.heliController = group("HeliControl");
        ui->panels.playerControl = group("PlayerControl");
        ui->panels.normalController = group("Normal");
        ui->panels.shooterController = group("Shooter");
        ui->panels.tachometer = &y.world.create("Tachometer", &root);
        speed = &y.world.create("Speed", &root).addComponent<Text>();
        gear = &y.world.create("Gear", &root).addComponent<Text>();
        needle = &y.world.create("Needle", &root).addComponent<Image>();
        ui->vehicleUI.speedText = speed;
        ui->vehicleUI.gearText = gear;
        ui->vehicleUI.tachometerNeedle = needle;
        // ActivateUI walks this list. The on-foot groups are left out, so ChangeUIControlls cannot
        // hide them.
        ui->ControllerUI = {ui->panels.vehicleControl, ui->panels.heliController};
        root.setActive(true);
        // The tests write readings into this driver, and ShowVehicleUI reaches the same one
        // through the chase camera's target.
        driver = y.vehicle("Car").getComponent<TrafficDriver>();
    }
    VehicleChaseCamera& chase() { return *AIContoller::manager->vehicleCamera; }
    // Puts the player in a vehicle as far as GameUI can tell. The target is the car even for the
    // helicopter type, since the panels are chosen by vehicleType alone.
    void drive(VehicleType type) {
        chase().target = &y.vehicle("Car");
        chase().vehicleType = type;
        chase().enabled(true);
    }
    float alpha(const Ref<CanvasGroup>& g) { return g->alpha; }
};

Color green() {
    return {0, 1, 0, 1};
}

}  // namespace

TEST(GameUI, TheGearLabelFollowsTheGearboxAndTheSpeed) {
    struct Case {
        bool automatic, neutral;
        int gear;
        float speed;
        const char* text;
        Color colour;
    };
    // The three automatic rows sit on both sides of the speed limit of 1: gear 2 at 0.9 is still
    // N, and gear 0 at 1.5 is already R. The manual rows show neutral winning over gear 2 at speed
    // 30, and gear 0 meaning reverse.
    const Case cases[] = {
        {true, false, 2, 0.9f, "N", Color::white()}, {true, false, 0, 1.5f, "R", Color::red()},
        {true, false, 3, 40.0f, "3", green()},       {false, true, 2, 30.0f, "N", Color::white()},
        {false, false, 0, 5.0f, "R", Color::red()},  {false, false, 4, 5.0f, "4", green()},
    };
    Hud h;
    h.drive(VehicleType::Car);
    for (const Case& c : cases) {
        h.driver->automaticGear = c.automatic;
        h.driver->neutralGear = c.neutral;
        h.driver->currentGear = c.gear;
        h.driver->speed = c.speed;
        h.ui->ShowVehicleUI();
        EXPECT_EQ(h.gear->text, c.text) << c.gear << " at " << c.speed;
        // Red and green are enough to tell the three colours apart: white has both, red and green
        // have one each.
        EXPECT_EQ(h.gear->color.r, c.colour.r);
        EXPECT_EQ(h.gear->color.g, c.colour.g);
    }
    // Shows that the fraction is cut off, since rounding would give 48.
    h.driver->speed = 47.9f;
    h.ui->ShowVehicleUI();
    EXPECT_EQ(h.speed->text, "47");
}

TEST(GameUI, TheRevNeedleTurnsWithTheRevolutionsWithinItsDial) {
    Hud h;
    h.drive(VehicleType::Car);
    // The first pair runs past the end of the dial, where 100 is held at 90; the other two lie
    // inside it.
    for (auto [revs, angle] :
         {std::pair{5500.0f, 90.0f}, std::pair{0.0f, -175.0f}, std::pair{1500.0f, -100.0f}}) {
        h.driver->motorRevolutions = revs;
        h.ui->ShowVehicleUI();
        EXPECT_FLOAT_EQ(h.ui->thisAngle, angle);
        float roll = h.needle->transform().localEulerAngles().z;
        // The needle is turned by the negated angle, so the sum is 0 or a full turn. For 90 the
        // roll may read back as 270, and the remainder of 360 is still 0.
        EXPECT_NEAR(std::remainder(roll + angle, 360.0f), 0.0f, 1e-3f) << revs;
    }
}

// One HUD goes from walking to the car, the helicopter and back to walking with a gun, so each
// change also checks that the previous panels went away.
TEST(GameUI, ThePanelsFitTheSituation) {
    Hud h;
    GameUI::Panels& p = h.ui->panels;
    h.y.world.step();  // on foot, empty-handed
    EXPECT_EQ(h.alpha(p.playerControl), 1.0f);
    EXPECT_EQ(h.alpha(p.normalController), 1.0f);
    EXPECT_EQ(h.alpha(p.shooterController), 0.0f);
    EXPECT_EQ(h.alpha(p.vehicleControl), 0.0f);
    EXPECT_FALSE(p.tachometer->activeSelf());

    // In a car the on-foot groups are left as they were, even when something else changed them.
    p.shooterController->alpha = 0.5f;
    h.drive(VehicleType::Car);
    h.y.world.step();
    EXPECT_EQ(h.alpha(p.vehicleControl), 1.0f);
    EXPECT_EQ(h.alpha(p.heliController), 0.0f);
    EXPECT_EQ(h.alpha(p.playerControl), 0.0f);
    EXPECT_EQ(h.alpha(p.shooterController), 0.5f);
    EXPECT_TRUE(p.tachometer->activeSelf());

    h.drive(VehicleType::Heli);
    h.y.world.step();
    EXPECT_EQ(h.alpha(p.heliController), 1.0f);
    EXPECT_EQ(h.alpha(p.vehicleControl), 0.0f);
    h.ui->ChangeUIControlls("HeliControl");  // in a vehicle: everything but the named group goes
    EXPECT_EQ(h.alpha(p.heliController), 1.0f);

    // Disabling the chase camera is all that getting out means to GameUI.
    h.chase().enabled(false);
    GameUI::gunInHand = [] { return true; };
    h.y.world.step();
    // The function is static and would carry over into later tests, so it is cleared as soon as
    // the step has used it.
    GameUI::gunInHand = nullptr;
    EXPECT_EQ(h.alpha(p.shooterController), 1.0f);
    EXPECT_EQ(h.alpha(p.normalController), 0.0f);
    h.ui->ChangeUIControlls("Nothing");  // on foot: nothing happens
    EXPECT_EQ(h.alpha(p.playerControl), 1.0f);
}

TEST(VehicleSettings, TheLayoutIsStoredAndAppliedToTheHelicopterControls) {
    Yard y;
    Entity& panel = y.world.create("Chooser");
    // The chooser and the follow camera are both set up while inactive. The camera switches its
    // widgets on its first run, so they must be assigned before that.
    panel.setActive(false);
    auto& chooser = panel.addComponent<VehicleSettings>();
    Entity& buttons = y.world.create("Buttons");
    buttons.setActive(false);
    auto& follow = buttons.addComponent<FollowTargetCamera>();
    // The three side and back buttons stay unset, which the camera's null check allows for.
    follow.forward = &y.world.create("Forward");
    follow.joystick = &y.world.create("Stick");
    auto* heli = y.vehicle("Helicopter").getComponentInChildren<Tarnwick::HelicopterController>();
    buttons.setActive(true);
    panel.setActive(true);
    y.world.step();
    // Nothing stored yet: the buttons layout.
    EXPECT_EQ(VehicleSettings::GetVehicleControl(), "buttons");
    EXPECT_EQ(heli->controlMode, Tarnwick::ControlMode::buttons);
    EXPECT_TRUE(follow.forward->activeSelf());
    EXPECT_FALSE(follow.joystick->activeSelf());

    // Opening the chooser is expected to stop time; making a choice starts it again and closes the
    // panel.
    chooser.Switch_Control();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The name is turned into joystick before it is stored. That matters because the follow camera
    // would read an unknown stored string as the buttons layout.
    chooser.ControlSelection("sideways");  // anything unknown is the joystick
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(PreferenceStore::current().getString("VehicleControl"), "joystick");
    EXPECT_EQ(heli->controlMode, Tarnwick::ControlMode::joystick);
    EXPECT_FALSE(heli->buttonsLayout);
    EXPECT_TRUE(follow.joystick->activeSelf());
    EXPECT_FALSE(follow.forward->activeSelf());
    EXPECT_FALSE(panel.activeSelf());

    // Tilt needs no widget, so the stick goes away and the buttons do not come back.
    chooser.ControlSelection("tilt");
    EXPECT_EQ(heli->controlMode, Tarnwick::ControlMode::tilt);
    EXPECT_FALSE(follow.joystick->activeSelf());
    EXPECT_FALSE(follow.forward->activeSelf());
}
