#pragma once
namespace vb {
class Registry;
}

// Boarding, the vehicles' records, the helicopter, the on-screen joysticks, the vehicle HUD and the
// population manager; also brings in the traffic kit.
void registerVehiclesTypes(vb::Registry& registry);
