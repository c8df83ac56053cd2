#pragma once
// Lays out the shown children of its entity in rows of cells from the top-left corner. The store,
// weapon and level lists put the entries they create under one of these.
#include "platform/core/Engine.h"

class ShowcaseGrid : public vb::Component {
public:
    static void describe(vb::TypeInfo<ShowcaseGrid>& t);

    vb::Vec2 cellSize{200.0f, 80.0f};
    vb::Vec2 spacing{12.0f, 12.0f};
    vb::Vec2 padding{0.0f, 0.0f};  // from the top-left corner
    int columns = 1;

    void Arrange();

    void onActivate() override { Arrange(); }
    void onLateFrame() override { Arrange(); }
};
