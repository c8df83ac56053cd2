/*
 * Registers the label's fields and works out its alignment pivot.
 */
#include "platform/ui/Text.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void Text::describe(TypeInfo<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing);
}

Vec2 Text::alignmentPivot() const {
    // Relies on the enum's row order: MiddleRight is 5, so column 2, row 1, pivot (1, 0.5).
    int a = static_cast<int>(alignment);
    return {float(a % 3) * 0.5f, 1.0f - float(a / 3) * 0.5f};
}

}  // namespace vb
