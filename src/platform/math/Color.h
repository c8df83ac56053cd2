/*
 * Holds an RGBA color as four floats, opaque white by default, with a few fixed colors and an
 * exact comparison of the channels.
 */
#pragma once

namespace vb {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;

    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(const Color& x, const Color& y, float t);
};

}  // namespace vb
