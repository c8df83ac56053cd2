#pragma once
namespace vb {
class Registry;
}

// The population manager; also brings in the traffic kit.
void registerVehiclesTypes(vb::Registry& registry);
