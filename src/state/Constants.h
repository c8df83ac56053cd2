#pragma once
// The vehicle control layout setting: "buttons", "joystick" or "tilt".
#include <string>

class Constants {
public:
    static std::string GetVehicleControl();  // "buttons" when never chosen
    static void SetVehicleControl(const std::string& newVal);
};
