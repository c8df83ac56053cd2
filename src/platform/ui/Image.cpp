/*
 * Computes which part of a rectangle an image covers, as polygon points in fractions of that
 * rectangle. fillPolygon() answers directly for unfilled images, empty fills and bars. Radial
 * fills go through radialPolygon(), which takes a centre and angles from sweepOf() and boundary
 * points from exitPoint().
 */
#include "platform/ui/Image.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

namespace vb {

// fillAmount binds to the private field, so a value set through this table skips the setter's
// clamp until onCreate() applies it.
void Image::describe(TypeInfo<Image>& t) {
    t.inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("keepProportions", &Image::keepProportions);
}

void Image::fillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : math::clamp01(amount);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from a point inside or on the unit square leaves it.
Vec2 exitPoint(Vec2 from, float degrees) {
    Vec2 d(std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis the ray barely moves along can't be the one it leaves by, and dividing by it
        // would blow up.
        if (std::fabs(d[axis]) < 1e-6f) continue;
        float edge = d[axis] > 0.0f ? 1.0f : 0.0f;
        t = std::min(t, (edge - from[axis]) / d[axis]);
    }
    Vec2 p = from + std::max(t, 0.0f) * d;
    return glm::clamp(p, Vec2(0.0f), Vec2(1.0f));
}

float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -225 comes back unchanged and is shifted to 135.
    return r < 0.0f ? r + 360.0f : r;
}

struct Sweep {
    Vec2 centre;
    float start;  // degrees, counter-clockwise from +x
    float total;  // degrees swept at a full fill
};

Sweep sweepOf(FillMethod method, int origin, bool clockwise) {
    origin = std::clamp(origin, 0, 3);
    // The start lies half a wedge to one side of the inward direction, so both directions cover
    // the same area when full: for Radial90 at origin 0, clockwise runs from 90 to 0 and
    // counter-clockwise from 0 to 90.
    float side = clockwise ? 1.0f : -1.0f;
    switch (method) {
        case FillMethod::Radial90: {
            static const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[] = {45, -45, -135, 135};
            return {corners[origin], inward[origin] + side * 45.0f, 90.0f};
        }
        case FillMethod::Radial180: {
            static const Vec2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[] = {90, 0, -90, 180};
            return {edges[origin], inward[origin] + side * 90.0f, 180.0f};
        }
        default: {
            static const float starts[] = {-90, 0, 90, 180};
            return {{0.5f, 0.5f}, starts[origin], 360.0f};
        }
    }
}

}  // namespace

std::vector<Vec2> Image::radialPolygon() const {
    Sweep s = sweepOf(fillMethod, fillOrigin, fillClockwise);
    float direction = fillClockwise ? -1.0f : 1.0f;
    float swept = fillAmount_ * s.total;
    std::vector<Vec2> out{s.centre, exitPoint(s.centre, s.start)};
    // Corners strictly inside the swept wedge, in sweep order.
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        Vec2 d = corner - s.centre;
        // For Radial90 the centre is itself a corner, which has no angle.
        if (glm::length(d) < 1e-6f) continue;
        float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
        float along = wrap360((angle - s.start) * direction);
        // The margins drop corners that coincide with the first or last exit point and would
        // repeat it. Radial360 from origin 0, clockwise at 0.25, sweeps 90 degrees: (0,0) lies 45
        // along and stays, (0,1) lies 135 along and is left out.
        if (along > 1e-4f && along < swept - 1e-4f) inside.emplace_back(along, corner);
    }
    std::sort(inside.begin(), inside.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [along, corner] : inside) out.push_back(corner);
    out.push_back(exitPoint(s.centre, s.start + direction * swept));
    return out;
}

std::vector<Vec2> Image::fillPolygon() const {
    const std::vector<Vec2> whole{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (imageType != ImageType::Filled) return whole;
    if (fillAmount_ <= 0.0f) return {};
    float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 anchors the bar at the right; other values act as 0. At 0.25 it gives lo
            // 0.75 and hi 1.
            float lo = fillOrigin == 1 ? 1.0f - f : 0.0f, hi = fillOrigin == 1 ? 1.0f : f;
            return {{lo, 0}, {lo, 1}, {hi, 1}, {hi, 0}};
        }
        case FillMethod::Vertical: {
            float lo = fillOrigin == 1 ? 1.0f - f : 0.0f, hi = fillOrigin == 1 ? 1.0f : f;
            return {{0, lo}, {0, hi}, {1, hi}, {1, lo}};
        }
        default:
            return radialPolygon();
    }
}

}  // namespace vb
