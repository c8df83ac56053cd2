#pragma once
// A user-interface rectangle on an entity: anchors in the parent's rectangle, a pivot, a position of the
// pivot relative to the anchors, and a size. It drives its entity's local position, so world positions
// read through the transform as usual; moving the transform directly moves the anchored position with it.
//
// Rectangles are laid out in canvas units. Anchors and pivot are fractions of the parent rectangle and of
// this one (0,0 bottom-left, 1,1 top-right); the rectangle's size is the anchors' span plus sizeDelta.
#include <array>

#include "platform/core/Engine.h"

namespace vb {

class Canvas;

struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
public:
    static void describe(TypeInfo<RectTransform>& t);

    Vec2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vec2 v);
    void anchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void pivot(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void anchoredPosition(Vec2 v);
    Vec3 localScale() const;
    void localScale(const Vec3& s);

    UiRect rect() const;  // in its own units, relative to the pivot
    Vec2 size() const { return rect().size; }
    void setSize(Vec2 size);                   // keeps the anchors; changes sizeDelta
    std::array<Vec3, 4> localCorners() const;  // bottom-left, top-left, top-right, bottom-right
    std::array<Vec3, 4> worldCorners() const;

    Canvas* canvas() const;       // the nearest canvas at or above this entity
    Canvas* rootCanvas() const;   // the outermost one
    bool drivenByCanvas() const;  // a screen canvas sizes and places this rectangle itself

    // Brings the entity's local position in line with the layout, here and below.
    void refresh() const;
    // The same for this rectangle and those above it, which is all its own world pose depends on.
    void ensureLaidOut() const;
    void onActivate() override { refresh(); }

private:
    friend void layOutTree(const Entity& root);
    void sync() const;  // this rectangle only
    void changed();     // after a layout setter
    Vec2 anchorReference() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    mutable Vec2 anchoredPosition_{0.0f};
    // What the last sync wrote, to tell our own writes from someone moving the transform.
    mutable bool synced_ = false;
    mutable Vec2 written_{0.0f};
    mutable Vec2 writtenReference_{0.0f};
    mutable Ref<Entity> writtenParent_;
};

// The rectangle an entity offers its children: its RectTransform's, or a canvas's, or nothing.
UiRect childAreaOf(const Entity* entity);
// Lays out every rectangle at and below root, parents first; what is above root must be laid out already.
void layOutTree(const Entity& root);

}  // namespace vb
