#pragma once
// A UI graphic that makes its own triangles each frame (the minimap): flat colour, or a picture held in
// memory, placed in pixels from its rectangle's bottom-left corner. The renderer tints them with the
// graphic's colour and opacity like any other.
#include <array>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace vb {

struct Bitmap;

struct ShapePoint {
    Vec2 at;        // pixels from the rectangle's bottom-left corner
    Vec2 uv{0.0f};  // into the picture, when the triangle has one
    Color color = Color::white();
};

struct ShapeTriangle {
    std::array<ShapePoint, 3> points;
    const Bitmap* picture = nullptr;  // none: flat colour; it must outlive the frame's drawing
};

class ShapeGraphic : public Graphic {
public:
    // The triangles for a rectangle of size pixels, back to front.
    virtual void shape(Vec2 size, std::vector<ShapeTriangle>& out) = 0;
};

}  // namespace vb
