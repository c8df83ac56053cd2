#pragma once
// A text label. The renderer lays it out with the font at fontSize canvas units, aligned in its rectangle.
#include <string>

#include "platform/ui/Graphic.h"

namespace vb {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    static void describe(TypeInfo<Text>& t);
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    Asset<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    // Where the alignment puts the text within the rectangle: (0,0) bottom-left .. (1,1) top-right.
    Vec2 alignmentPivot() const;
};

}  // namespace vb
