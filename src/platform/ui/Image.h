#pragma once
// A sprite in a rectangle, tinted by its colour. A filled image shows only part of itself: a bar that
// grows from one edge (horizontal, vertical) or a wedge that sweeps around a corner, an edge's middle or
// the centre (radial 90, 180, 360), by its fill amount.
#include <vector>

#include "platform/ui/Graphic.h"

namespace vb {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins, by method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial90 the corner
// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 the edge Bottom 0, Left 1, Top 2,
// Right 3; Radial360 the starting direction Bottom 0, Right 1, Top 2, Left 3.
class Image : public Graphic {
public:
    static void describe(TypeInfo<Image>& t);

    Asset<Sprite> sprite;
    ImageType imageType = ImageType::Simple;  // "type" names the component in scene files
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool keepProportions = false;  // fit the sprite inside the rectangle without stretching it

    float fillAmount() const { return fillAmount_; }
    void fillAmount(float amount);  // clamped to 0..1

    // The visible part as a polygon in rectangle fractions ((0,0) bottom-left, (1,1) top-right), to be
    // drawn as a fan of triangles from its first point. Empty when nothing shows.
    std::vector<Vec2> fillPolygon() const;

    void onCreate() override { fillAmount(fillAmount_); }

private:
    std::vector<Vec2> radialPolygon() const;
    float fillAmount_ = 1.0f;
};

}  // namespace vb
