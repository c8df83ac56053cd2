#pragma once
namespace vb {
class Registry;
}

// The street pedestrians and their crowd.
void registerPopulationTypes(vb::Registry& registry);
