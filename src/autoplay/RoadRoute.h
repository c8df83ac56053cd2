#pragma once
// A way to a place along the city's roads, as the minimap's plan draws them: onto the nearest road, from
// junction to junction by the shortest way, off the road nearest the place and on to it. Plan points are
// (x, z) in world metres.
#include <vector>

#include "platform/math/Math.h"
#include "platform/minimap/CityMap.h"

namespace vb {

std::vector<Vec2> roadRoute(const CityMap& map, Vec2 from, Vec2 to);

}  // namespace vb
