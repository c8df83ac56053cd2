#pragma once
namespace vb {
class Registry;
}

// The open-world HUD; also brings in the mission screens and the police gauge it refers to.
void registerMissionHudTypes(vb::Registry& registry);
