/*
 * Turns a city plan into an RGBA bitmap by painting layers over each other: ground, roads, blocks,
 * then buildings. Each pixel is overwritten, not blended, so the order decides what stays visible.
 * PlanPainter converts plan metres to pixels, and uvOf gives the matching texture position for the
 * same bounds.
 */
#include "platform/minimap/MapRaster.h"

#include <algorithm>
#include <cmath>

namespace vb {

namespace {

class PlanPainter {
public:
    PlanPainter(const CityMap& map, float pixelsPerMetre, Bitmap& out)
        : origin_(map.boundsMin), scale_(pixelsPerMetre), out_(out) {}

    void fill(Vec2 lo, Vec2 hi, const Color& c) {
        auto [x0, y0] = pixel(lo);
        auto [x1, y1] = pixel(hi);
        // The far edge is left out, so boxes sharing an edge neither overlap nor leave a gap. An
        // edge at pixel 2.5 rounds to 3: one box ends at pixel 2 and the next starts at 3.
        for (int y = std::max(y0, 0); y < std::min(y1, out_.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, out_.width); ++x) put(x, y, c);
    }
    // A strip of the given width along a-b, with square ends so crossing roads meet without gaps.
    void strip(Vec2 a, Vec2 b, float width, const Color& c) {
        float half = width * 0.5f;
        Vec2 along = b - a;
        float length = glm::length(along);
        // A road whose ends coincide gets an arbitrary direction and comes out as a square of its
        // width.
        Vec2 dir = length > 1e-6f ? along / length : Vec2(1, 0);
        auto [x0, y0] = pixel(glm::min(a, b) - Vec2(half));
        auto [x1, y1] = pixel(glm::max(a, b) + Vec2(half));
        // Scans the strip's bounding box, one pixel further than the rounded corner so that
        // rounding can't cut the edge off.
        for (int y = std::max(y0, 0); y < std::min(y1 + 1, out_.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1 + 1, out_.width); ++x) {
                // Takes the pixel's centre back to plan metres, measured from a. Then s is the
                // distance along the road and t the distance to its side.
                Vec2 p = origin_ + (Vec2(float(x), float(y)) + 0.5f) / scale_ - a;
                float s = glm::dot(p, dir), t = std::fabs(dir.x * p.y - dir.y * p.x);
                if (s >= -half && s <= length + half && t <= half) put(x, y, c);
            }
    }

private:
    std::pair<int, int> pixel(Vec2 plan) const {
        Vec2 p = (plan - origin_) * scale_;
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    void put(int x, int y, const Color& c) {
        // Four bytes per pixel, row by row. Callers must clip x and y first, as nothing is checked
        // here.
        uint8_t* p = &out_.pixels[(static_cast<size_t>(y) * out_.width + x) * 4];
        const float channels[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255));
    }

    Vec2 origin_;
    float scale_;
    Bitmap& out_;
};

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Bitmap MapRaster::paint(const CityMap& map, const MapStyle& style, float pixelsPerMetre) {
    Vec2 extent = map.boundsMax - map.boundsMin;
    // Lowers the scale so that the longer side fits. A 4096 by 2048 metre city at 1 pixel per
    // metre drops to 0.5 and gives 2048 by 1024 pixels.
    float scale = std::min(std::max(pixelsPerMetre, 1e-3f), float(kMaxSide) / std::max(extent.x, extent.y));
    Bitmap out;
    out.width = std::max(1, static_cast<int>(std::ceil(extent.x * scale)));
    out.height = std::max(1, static_cast<int>(std::ceil(extent.y * scale)));
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    PlanPainter canvas(map, scale, out);
    canvas.fill(map.boundsMin, map.boundsMax, style.ground);
    for (const CityMap::Road& r : map.roads) canvas.strip(r.a, r.b, r.width, style.road);
    for (const CityMap::Block& b : map.blocks) {
        const Color& c = b.kind == BlockKind::Park    ? style.park
                         : b.kind == BlockKind::Plaza ? style.plaza
                                                      : style.buildingsBlock;
        canvas.fill(b.min, b.max, c);
    }
    // With tallHeight at 120, a 60 metre building gets the colour halfway between low and tall.
    for (const CityMap::Building& b : map.buildings)
        canvas.fill(
            b.min, b.max,
            mix(style.lowBuilding, style.tallBuilding, std::clamp(b.height / style.tallHeight, 0.0f, 1.0f)));
    return out;
}

// Points outside the bounds give values below 0 or above 1, which the minimap relies on for
// clipping. The bounds must have a size on both axes.
Vec2 MapRaster::uvOf(const CityMap& map, Vec2 planPoint) {
    return (planPoint - map.boundsMin) / (map.boundsMax - map.boundsMin);
}

}  // namespace vb
