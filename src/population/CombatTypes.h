#pragma once
// The fighters, damage carriers and destructibles of the city and the arenas.

namespace vb {
class Registry;
}

void registerCombatTypes(vb::Registry& registry);
