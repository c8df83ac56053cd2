/*
 * Builds the round minimap as a list of coloured and textured triangles. shape lays down the
 * background disc, the plan, the markers, the player's arrow and the rim in that order. The plan,
 * markers and arrow share one heading, and the plan and markers one centre, so they stay aligned
 * as the view turns. The plan's picture is painted when first needed and kept until another map is
 * set.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace vb {

namespace {

// The plan's disc and both edges of the rim use the same corner count, so their corners line up.
constexpr int kRimSegments = 48;

struct PlanPoint {
    Vec2 at, uv;
};

// The part of a convex polygon where uv lies within the unit square, so the plan's picture is never
// repeated past its edges.
std::vector<PlanPoint> clipToPicture(std::vector<PlanPoint> polygon) {
    for (int side = 0; side < 4; ++side) {
        int axis = side / 2;
        // Sides 0 and 1 bound u, sides 2 and 3 bound v. Even sides measure uv - 0 and odd ones 1 -
        // uv, so a result of zero or more means inside.
        float sign = side % 2 ? -1.0f : 1.0f, edge = side % 2 ? -1.0f : 0.0f;
        auto inside = [&](const PlanPoint& p) { return sign * p.uv[axis] - edge; };
        std::vector<PlanPoint> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const PlanPoint &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
            float da = inside(a), db = inside(b);
            if (da >= 0) kept.push_back(a);
            if ((da >= 0) != (db >= 0)) {
                // The signs differ here, so the divisor can't be zero. With da 0.25 and db -0.75
                // the cut lies a quarter of the way from a to b. Position and uv use the same t,
                // which keeps the picture in place.
                float t = da / (da - db);
                kept.push_back({glm::mix(a.at, b.at, t), glm::mix(a.uv, b.uv, t)});
            }
        }
        polygon = std::move(kept);
        // Nothing is left when the whole disc lies off the plan.
        if (polygon.empty()) break;
    }
    return polygon;
}

// Joins the first corner to each following edge, which suits convex outlines. Fewer than three
// corners add nothing.
void fan(const std::vector<Vec2>& polygon, const Color& color, std::vector<ShapeTriangle>& out) {
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        out.push_back({{ShapePoint{polygon[0], {}, color}, ShapePoint{polygon[i], {}, color},
                        ShapePoint{polygon[i + 1], {}, color}}});
}

std::vector<Vec2> regular(Vec2 middle, float radius, int corners, float startDegrees) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        // Zero degrees is towards +y, and the corners then run towards -x.
        float a = glm::radians(startDegrees - 360.0f * float(i) / float(corners));
        points.push_back(middle + Vec2(std::sin(a), std::cos(a)) * radius);
    }
    return points;
}

std::vector<Vec2> iconShape(MinimapIcon icon, Vec2 at, float size) {
    float half = size * 0.5f;
    switch (icon) {
        case MinimapIcon::Square:
            // Corners lie on the diagonal, so a size of 10 needs a radius of about 7.07 to give
            // sides of 10.
            return regular(at, half * std::sqrt(2.0f), 4, 45.0f);
        case MinimapIcon::Diamond:
            return regular(at, half, 4, 0.0f);
        case MinimapIcon::Triangle:
            return regular(at, half * 1.15f, 3, 0.0f);
        case MinimapIcon::Circle:
            break;
    }
    return regular(at, half, 12, 0.0f);
}

// The unit vectors of the view along the ground, as (x, z): forward and right.
std::pair<Vec2, Vec2> groundAxes(float headingDegrees) {
    // Heading 0 gives forward (0, 1) and right (1, 0); heading 90 gives forward (1, 0) and right
    // (0, -1).
    float h = glm::radians(headingDegrees);
    return {{std::sin(h), std::cos(h)}, {std::cos(h), -std::sin(h)}};
}

}  // namespace

void Minimap::describe(TypeInfo<Minimap>& t) {
    t.inherit<Graphic>()
        .field("map", &Minimap::map)
        .field("target", &Minimap::target)
        .field("radius", &Minimap::radius)
        .field("rotateWithCamera", &Minimap::rotateWithCamera)
        .field("pixelsPerMetre", &Minimap::pixelsPerMetre)
        .field("backgroundColor", &Minimap::backgroundColor)
        .field("arrowColor", &Minimap::arrowColor)
        .field("rimColor", &Minimap::rimColor)
        .field("arrowSize", &Minimap::arrowSize)
        .field("rimWidth", &Minimap::rimWidth);
}

// A set target always wins. Otherwise the last entity found by tag is reused, and the search runs
// again only once it is gone or inactive. While no such entity exists, every call searches.
Entity* Minimap::followed() const {
    if (Entity* e = target.get()) return e;
    Entity* found = found_.get();
    if (!found || !found->activeInHierarchy()) {
        found = engine().findWithTag("Player");
        found_ = found;
    }
    return found;
}

// Falls back from the followed entity to the main camera and then to the world origin.
Vec3 Minimap::centre() const {
    if (Entity* e = followed()) return e->transform().position();
    if (Camera* c = Camera::main()) return c->transform().position();
    return Vec3(0.0f);
}

float Minimap::heading() const {
    Camera* camera = rotateWithCamera ? Camera::main() : nullptr;
    if (!camera) return 0.0f;
    const Transform& t = camera->transform();
    // Looking straight down, the top of the picture is where the camera's up points.
    Vec3 along = t.forward();
    if (std::hypot(along.x, along.z) < 1e-3f) along = t.up();
    if (std::hypot(along.x, along.z) < 1e-6f) return 0.0f;
    // x comes first, so 0 is towards +z and 90 towards +x, as groundAxes expects.
    return glm::degrees(std::atan2(along.x, along.z));
}

// Gives a place where length 1 is the rim and +y is the top. With radius 100 and heading 90, a
// point 50 metres towards +x of the centre gives (0, 0.5), halfway to the top.
Vec2 Minimap::worldToMap(const Vec3& world) const {
    Vec3 from = centre();
    Vec2 offset = Vec2(world.x - from.x, world.z - from.z) / std::max(radius, 1e-3f);
    auto [forward, right] = groundAxes(heading());
    return {glm::dot(offset, right), glm::dot(offset, forward)};
}

std::optional<Vec2> Minimap::markerPlace(const MinimapMarker& marker) const {
    if (!marker.shown()) return std::nullopt;
    Vec2 at = worldToMap(marker.transform().position());
    float distance = glm::length(at);
    if (distance <= 1.0f) return at;
    if (!marker.keepInView) return std::nullopt;
    // Scales the place back to the rim and keeps its direction, so the marker still shows which
    // way to go.
    return at / distance;
}

const Bitmap& Minimap::picture() {
    // Compares the map's address, not its contents, so pixelsPerMetre takes effect the next time a
    // different map is painted.
    if (map.get() != paintedFrom_) {
        picture_ = map ? MapRaster::paint(*map, MapStyle{}, pixelsPerMetre) : Bitmap{};
        paintedFrom_ = map.get();
    }
    return picture_;
}

void Minimap::shape(Vec2 size, std::vector<ShapeTriangle>& out) {
    Vec2 middle = size * 0.5f;
    float rim = std::min(size.x, size.y) * 0.5f;
    const RectTransform* rect = rectTransform();
    // Sizes in canvas units are multiplied by this. A 200 unit wide rect drawn 400 pixels wide
    // gives 2, so a rimWidth of 3 covers 6 pixels.
    float unit = rect && rect->size().x > 1e-4f ? size.x / rect->size().x : 1.0f;  // pixels per canvas unit
    fan(regular(middle, rim, kRimSegments, 0.0f), backgroundColor, out);
    drawPlan(middle, rim, out);
    drawMarkers(middle, rim, unit, out);
    drawArrow(middle, rim, unit, out);
    // Drawn last so that the rim covers the edges of the plan and of the markers.
    std::vector<Vec2> outer = regular(middle, rim, kRimSegments, 0.0f);
    std::vector<Vec2> inner = regular(middle, std::max(rim - rimWidth * unit, 0.0f), kRimSegments, 0.0f);
    for (size_t i = 0; i < outer.size(); ++i) {
        // Wraps round so that the last quad closes the ring.
        size_t j = (i + 1) % outer.size();
        fan({outer[i], outer[j], inner[j], inner[i]}, rimColor, out);
    }
}

void Minimap::drawPlan(Vec2 middle, float rimPixels, std::vector<ShapeTriangle>& out) {
    const Bitmap& image = picture();
    // With no map there is no picture, and leaving here keeps the uvOf call below from
    // dereferencing a null map.
    if (image.empty()) return;
    Vec3 from = centre();
    auto [forward, right] = groundAxes(heading());
    std::vector<PlanPoint> disc;
    for (Vec2 p : regular(middle, rimPixels, kRimSegments, 0.0f)) {
        Vec2 m = (p - middle) / rimPixels;
        // Reverses worldToMap: a point on the disc goes back to the plan metres it shows.
        Vec2 plan = Vec2(from.x, from.z) + (right * m.x + forward * m.y) * radius;
        disc.push_back({p, MapRaster::uvOf(*map, plan)});
    }
    // After clipping the disc may have more or fewer corners, or none, and the loop below then
    // adds no triangles.
    std::vector<PlanPoint> shown = clipToPicture(std::move(disc));
    Color tint = Color::white();
    for (size_t i = 1; i + 1 < shown.size(); ++i)
        out.push_back(
            {{ShapePoint{shown[0].at, shown[0].uv, tint}, ShapePoint{shown[i].at, shown[i].uv, tint},
              ShapePoint{shown[i + 1].at, shown[i + 1].uv, tint}},
             &image});
}

void Minimap::drawMarkers(Vec2 middle, float rimPixels, float unit, std::vector<ShapeTriangle>& out) const {
    auto* system = engine().system<MinimapSystem>();
    if (!system) return;
    for (const MinimapMarker* marker : system->markers.items()) {
        std::optional<Vec2> at = markerPlace(*marker);
        if (!at) continue;
        float size = marker->size * unit;
        // Pinned ones sit just inside the rim.
        float reach = glm::length(*at) >= 1.0f ? std::max(rimPixels - size * 0.5f, 0.0f) : rimPixels;
        fan(iconShape(marker->icon, middle + *at * reach, size), marker->color, out);
    }
}

void Minimap::drawArrow(Vec2 middle, float rimPixels, float unit, std::vector<ShapeTriangle>& out) const {
    Entity* player = followed();
    if (!player) return;
    Vec3 f = player->transform().forward();
    auto [forward, right] = groundAxes(heading());
    Vec2 along(glm::dot(Vec2(f.x, f.z), right), glm::dot(Vec2(f.x, f.z), forward));
    // A player facing straight up or down has no direction on the ground, so the arrow points to
    // the top.
    along = glm::length(along) > 1e-5f ? glm::normalize(along) : Vec2(0, 1);
    // A quarter turn to the right of along: (0, 1) gives (1, 0).
    Vec2 side(along.y, -along.x);
    // Half the arrow's length, capped so that the whole arrow is no longer than the map's radius.
    float s = std::min(arrowSize * unit, rimPixels) * 0.5f;
    // For an arrow pointing up with s at 10, the tip is at (0, 10), the notch at (0, -3.5) and the
    // back corners at (-8, -10) and (8, -10), all relative to the middle.
    Vec2 tip = middle + along * s, notch = middle - along * (s * 0.35f);
    Vec2 leftBack = middle - along * s - side * (s * 0.8f),
         rightBack = middle - along * s + side * (s * 0.8f);
    // The notch makes the outline concave, so each half is drawn as its own triangle.
    fan({tip, rightBack, notch}, arrowColor, out);
    fan({tip, notch, leftBack}, arrowColor, out);
}

}  // namespace vb
