#pragma once
// The control layout chooser: a panel that pauses the game, then stores the layout picked ("buttons",
// "joystick" or "tilt") under "VehicleControl" and applies it to the helicopter and its controls.
#include <string>

#include "platform/core/Engine.h"

namespace Tarnwick {
class HelicopterController;
}
class FollowTargetCamera;

class VehicleSettings : public vb::Component {
public:
    static void describe(vb::TypeInfo<VehicleSettings>& t);

    vb::Ref<vb::Entity> Switchcontrol;
    vb::Ref<FollowTargetCamera> followCamera;
    vb::Ref<Tarnwick::HelicopterController> helicopter;

    static std::string GetVehicleControl();
    static void SetVehicleControl(const std::string& value);

    void ControlSelection(const std::string& val);
    void Switch_Control();

    void onFirstRun() override;
};
