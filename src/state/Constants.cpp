#include "state/Constants.h"

#include "platform/prefs/PreferenceStore.h"

namespace {
constexpr const char* kVehicleControlKey = "VehicleControl";
}

std::string Constants::GetVehicleControl() {
    return vb::PreferenceStore::current().getString(kVehicleControlKey, "buttons");
}

void Constants::SetVehicleControl(const std::string& newVal) {
    vb::PreferenceStore::current().setString(kVehicleControlKey, newVal);
}
