#pragma once
// The lane graph of a city plan, in the file form traffic reads (city/lanes.json): right-hand
// traffic, two lanes each way, every arriving lane with at least one way on through each junction.
#include <nlohmann/json.hpp>

#include "city/CityLayout.h"

namespace city {

using Json = nlohmann::ordered_json;

// Junction lanes start and end this far from a junction's centre: past the kerb and the crossing.
inline constexpr float kJunctionReach = kRoadHalfWidth + 3.5f;
inline constexpr float kRoadSpeed = 13.9f;  // 50 km/h
inline constexpr float kTurnSpeed = 7.0f;

Json makeLanes(const CityLayout& city);

// Rounds to centimetres so the files stay small and identical from run to run.
double cm(float v);
Json xyz(float x, float y, float z);

}  // namespace city
