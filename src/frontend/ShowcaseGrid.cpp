/*
 * Places each active child that has a RectTransform by a running count, so hidden entries leave no
 * gap. Arrange runs on activation and again each late frame, which lets the grid close up when
 * entries appear or vanish.
 */
#include "frontend/ShowcaseGrid.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/ui/RectTransform.h"

void ShowcaseGrid::describe(vb::TypeInfo<ShowcaseGrid>& t) {
    t.field("cellSize", &ShowcaseGrid::cellSize)
        .field("spacing", &ShowcaseGrid::spacing)
        .field("padding", &ShowcaseGrid::padding)
        .field("columns", &ShowcaseGrid::columns)
        .method("Arrange", &ShowcaseGrid::Arrange);
}

void ShowcaseGrid::Arrange() {
    // Zero or negative columns count as one, which keeps the division below valid.
    const int perRow = std::max(1, columns);
    const vb::Vec2 topLeft(0.0f, 1.0f);
    int placed = 0;
    for (vb::Entity* child : entity().children()) {
        auto* rect = child->activeSelf() ? child->getComponent<vb::RectTransform>() : nullptr;
        if (!rect) continue;
        int column = placed % perRow, row = placed / perRow;
        // With the default cell and spacing and three columns, the fifth entry has column 1 and
        // row 1 and lands at (212, -92). y is negative because rows run downwards.
        vb::Vec2 at(padding.x + float(column) * (cellSize.x + spacing.x),
                    -(padding.y + float(row) * (cellSize.y + spacing.y)));
        // Only what changed, so a settled grid costs no relayout.
        if (rect->anchorMin() != topLeft || rect->anchorMax() != topLeft) rect->anchors(topLeft, topLeft);
        if (rect->pivot() != topLeft) rect->pivot(topLeft);
        if (rect->sizeDelta() != cellSize) rect->sizeDelta(cellSize);
        if (rect->anchoredPosition() != at) rect->anchoredPosition(at);
        ++placed;
    }
}
