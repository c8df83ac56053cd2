#pragma once
namespace vb {
class Registry;
}

// The super hero mode: level flow, level map, the hero's and the enemies' powers and their effects.
void registerHeroLevelsTypes(vb::Registry& registry);
