/*
 * Stops game time while the player picks a control layout, then restarts it, saves the choice and
 * applies it to the helicopter and the follow camera. Switch_Control and ControlSelection work as
 * a pair: the first sets the time scale to 0, the second back to 1.
 */
#include "vehicles/VehicleSettings.h"
#include "platform/core/TypeInfo.h"

#include "platform/prefs/PreferenceStore.h"
#include "vehicles/FollowTargetCamera.h"
#include "vehicles/HelicopterController.h"

using namespace vb;

void VehicleSettings::describe(TypeInfo<VehicleSettings>& t) {
    t.field("Switchcontrol", &VehicleSettings::Switchcontrol)
        .method("ControlSelection", &VehicleSettings::ControlSelection)
        .method("Switch_Control", &VehicleSettings::Switch_Control);
}

std::string VehicleSettings::GetVehicleControl() {
    return PreferenceStore::current().getString("VehicleControl", "buttons");
}

void VehicleSettings::SetVehicleControl(const std::string& value) {
    PreferenceStore::current().setString("VehicleControl", value);
}

void VehicleSettings::onFirstRun() {
    followCamera = engine().findFirst<FollowTargetCamera>(true);
    helicopter = engine().findFirst<Tarnwick::HelicopterController>(true);
}

void VehicleSettings::ControlSelection(const std::string& val) {
    Time::setTimeScale(1.0f);
    bool buttons = val == "buttons";
    // A value other than "tilt" or "buttons" is stored as "joystick", so this call writes one of
    // three known names.
    SetVehicleControl(val == "tilt" ? "tilt" : buttons ? "buttons" : "joystick");
    // Tilt leaves buttonsLayout false, just as the joystick does.
    if (auto* heli = engine().findFirst<Tarnwick::HelicopterController>(true)) heli->buttonsLayout = buttons;
    if (auto* follow = engine().findFirst<FollowTargetCamera>(true)) follow->SetButtonsPosition();
    entity().setActive(false);
}

void VehicleSettings::Switch_Control() {
    if (Entity* panel = Switchcontrol.get()) panel->setActive(true);
    Time::setTimeScale(0.0f);
}
