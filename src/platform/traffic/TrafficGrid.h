#pragma once
// A street grid of signalled crossroads, one lane each way with right-hand traffic: junction lanes for
// straight on, left and right at every crossing. Used where no city lane graph is loaded (tests,
// benchmarks, small arenas).
#include "platform/traffic/TrafficNetwork.h"

namespace vb {

struct TrafficGridSpec {
    int columns = 3;
    int rows = 3;
    float spacing = 150.0f;     // between crossing centres
    float junctionHalf = 9.0f;  // from a crossing's centre to its stop lines
    float laneWidth = 3.5f;
    float speedLimit = 13.9f;
    float green = 12.0f;
    float amber = 3.0f;
    Vec3 origin{0.0f};
};

void buildTrafficGrid(TrafficNetwork& network, const TrafficGridSpec& spec);

}  // namespace vb
