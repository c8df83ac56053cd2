#pragma once
namespace vb {
class Registry;
}

// The call point and the start and end zones of the missions.
void registerMissionZoneTypes(vb::Registry& registry);
