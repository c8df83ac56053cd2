/*
 * Keeps the layout choice as a string under one preference key; reading an absent key returns
 * "buttons" without storing it.
 */
#include "state/Constants.h"

#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {
constexpr const char* kVehicleControlKey = PrefKeys::VehicleControl;
}

std::string Constants::GetVehicleControl() {
    return vb::PreferenceStore::current().getString(kVehicleControlKey, "buttons");
}

void Constants::SetVehicleControl(const std::string& newVal) {
    vb::PreferenceStore::current().setString(kVehicleControlKey, newVal);
}
