#pragma once
// The HUD minimap: a round window on the city's ground plan around the player, turned so the way the
// main camera looks points up, with the player's arrow in the middle and the live markers around it.
// The plan is painted into a picture once; each frame only a few dozen triangles are made.
//
// Map points: the middle is (0, 0), the rim is at length 1, +y is up on the screen.
#include <optional>
#include <vector>

#include "platform/minimap/CityMap.h"
#include "platform/minimap/MapRaster.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ShapeGraphic.h"

namespace vb {

class MinimapMarker;

class Minimap : public ShapeGraphic {
public:
    static void describe(TypeInfo<Minimap>& t);
    Minimap() { raycastTarget = false; }  // taps go through to the game

    Asset<CityMap> map;
    Ref<Entity> target;     // whose surroundings it shows; the entity tagged "Player" when not set
    float radius = 150.0f;  // metres from the middle to the rim
    bool rotateWithCamera = true;
    float pixelsPerMetre = 1.5f;  // of the plan's picture
    Color backgroundColor{0.08f, 0.09f, 0.10f, 0.85f};
    Color arrowColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color rimColor{0.9f, 0.9f, 0.9f, 0.9f};
    float arrowSize = 22.0f;  // canvas units
    float rimWidth = 3.0f;

    Entity* followed() const;
    Vec3 centre() const;  // the followed entity's position, else the main camera's
    float heading()
        const;  // degrees from +Z towards +X of the camera's view along the ground; 0 if not turning
    Vec2 worldToMap(const Vec3& world) const;
    // Where a marker goes on the map, or nothing when it is hidden, switched off or out of range.
    std::optional<Vec2> markerPlace(const MinimapMarker& marker) const;
    const Bitmap& picture();  // the painted plan; empty without a map

    void shape(Vec2 size, std::vector<ShapeTriangle>& out) override;

private:
    void drawPlan(Vec2 middle, float rimPixels, std::vector<ShapeTriangle>& out);
    void drawMarkers(Vec2 middle, float rimPixels, float unit, std::vector<ShapeTriangle>& out) const;
    void drawArrow(Vec2 middle, float rimPixels, float unit, std::vector<ShapeTriangle>& out) const;

    mutable Ref<Entity> found_;
    Bitmap picture_;
    const CityMap* paintedFrom_ = nullptr;
};

}  // namespace vb
