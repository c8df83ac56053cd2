#pragma once
// Paints a city's ground plan into a picture once, for the minimap to show turned and cropped: ground,
// roads, blocks by kind, and buildings shaded lighter the taller they are. Row 0 is the plan's lowest z,
// so texture coordinates are the plan point's place between the bounds.
#include "platform/math/Color.h"
#include "platform/minimap/CityMap.h"
#include "platform/render/Bitmap.h"

namespace vb {

struct MapStyle {
    Color ground{0.23f, 0.25f, 0.28f, 1.0f};  // pavements and anything between the blocks
    Color road{0.11f, 0.12f, 0.14f, 1.0f};
    Color buildingsBlock{0.30f, 0.32f, 0.36f, 1.0f};
    Color park{0.22f, 0.45f, 0.22f, 1.0f};
    Color plaza{0.52f, 0.48f, 0.40f, 1.0f};
    Color lowBuilding{0.42f, 0.45f, 0.52f, 1.0f};
    Color tallBuilding{0.72f, 0.75f, 0.82f, 1.0f};
    float tallHeight = 120.0f;  // metres at which a building is drawn in the tall colour
};

class MapRaster {
public:
    static constexpr int kMaxSide = 2048;

    // At about pixelsPerMetre, fewer if the city would need a picture wider than kMaxSide.
    static Bitmap paint(const CityMap& map, const MapStyle& style, float pixelsPerMetre);
    // The place of a plan point in the picture, 0..1 across the bounds.
    static Vec2 uvOf(const CityMap& map, Vec2 planPoint);
};

}  // namespace vb
