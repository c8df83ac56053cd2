/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and writes the matching
 * local position to the entity's transform. Sizes are computed on demand by walking up the
 * parents, while positions are pushed by sync(), which also takes in moves made directly on the
 * transform. Setters first settle pending moves through ensureLaidOut(), then store the new value
 * and lay out again. Entities whose canvas drives them are placed by that canvas instead.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/Canvas.h"

namespace vb {

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

UiRect childAreaOf(const Entity* entity) {
    if (!entity) return {};
    if (auto* rect = entity->getComponent<RectTransform>()) return rect->rect();
    if (auto* canvas = entity->getComponent<Canvas>()) {
        Vec2 size = canvas->size();
        return {-0.5f * size, size};
    }
    // With neither component the area is empty, so a child's anchors collapse onto this entity's
    // origin and its size is sizeDelta alone.
    return {};
}

bool RectTransform::drivenByCanvas() const {
    auto* c = entity().getComponent<Canvas>();
    return c && c->drivesItsRectangle();
}

Canvas* RectTransform::canvas() const {
    for (Entity* e = &entity(); e; e = e->parent())
        if (auto* c = e->getComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* outer = nullptr;
    for (Entity* e = &entity(); e; e = e->parent())
        if (auto* c = e->getComponent<Canvas>()) outer = c;
    return outer;
}

UiRect RectTransform::rect() const {
    if (drivenByCanvas()) {
        Vec2 s = entity().getComponent<Canvas>()->size();
        return {-0.5f * s, s};
    }
    UiRect parent = childAreaOf(entity().parent());
    // In a 400x200 parent, anchors 0..1 with a sizeDelta of (-20, -20) give 380x180; with a
    // centred pivot, min is then (-190, -90).
    Vec2 size = (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
    return {-pivot_ * size, size};
}

Vec2 RectTransform::anchorReference() const {
    UiRect parent = childAreaOf(entity().parent());
    Vec2 lo = parent.min + anchorMin_ * parent.size;
    Vec2 hi = parent.min + anchorMax_ * parent.size;
    // The pivot picks the point between the two anchors. In a centred 400x200 parent, anchors at
    // (1,1) give (200, 100), so an anchored position of (-5, -5) lands at (195, 95).
    return lo + (hi - lo) * pivot_;
}

void RectTransform::sync() const {
    if (drivenByCanvas()) {
        entity().getComponent<Canvas>()->place();
        return;
    }
    Transform& tr = transform();
    Vec3 local = tr.localPosition();
    Vec2 now(local);
    Vec2 reference = anchorReference();
    Ref<Entity> parent(entity().parent());
    // On the first sync there is nothing to compare with, so the stored layout wins over whatever
    // position the transform had.
    if (synced_) {
        bool moved = now != written_;
        if (!(parent == writtenParent_)) {
            // Re-parented: a kept world pose shows as a moved local position; otherwise the layout stays.
            if (moved) anchoredPosition_ = now - reference;
        } else if (moved) {
            // Measured from the old reference, because the parent may have been resized since the
            // last write; the new one would mix that shift into the anchored position.
            anchoredPosition_ = now - writtenReference_;
        }
    }
    Vec2 wanted = reference + anchoredPosition_;
    // The layout is two-dimensional, so z passes through untouched.
    if (wanted != now) tr.localPosition(Vec3(wanted, local.z));
    written_ = wanted;
    writtenReference_ = reference;
    writtenParent_ = parent;
    synced_ = true;
}

void RectTransform::ensureLaidOut() const {
    std::vector<Entity*> chain;
    for (Entity* e = &entity(); e; e = e->parent()) chain.push_back(e);
    // Reversed, so the walk runs from the outermost ancestor down to this entity.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto* rect = (*it)->getComponent<RectTransform>()) {
            rect->sync();
        } else if (auto* c = (*it)->getComponent<Canvas>(); c && c->drivesItsRectangle()) {
            c->place();
        }
    }
}

void layOutTree(const Entity& root) {
    if (auto* rect = root.getComponent<RectTransform>())
        rect->sync();
    else if (auto* c = root.getComponent<Canvas>(); c && c->drivesItsRectangle())
        c->place();
    for (Entity* child : root.children()) layOutTree(*child);
}

void RectTransform::refresh() const {
    ensureLaidOut();
    for (Entity* child : entity().children()) layOutTree(*child);
}

void RectTransform::changed() {
    refresh();
}

void RectTransform::anchorMin(Vec2 v) {
    // Settles a pending transform move while the old anchors still apply; the other layout setters
    // do the same.
    ensureLaidOut();
    anchorMin_ = v;
    changed();
}
void RectTransform::anchorMax(Vec2 v) {
    ensureLaidOut();
    anchorMax_ = v;
    changed();
}
void RectTransform::anchors(Vec2 min, Vec2 max) {
    ensureLaidOut();
    anchorMin_ = min;
    anchorMax_ = max;
    changed();
}
void RectTransform::pivot(Vec2 v) {
    ensureLaidOut();
    pivot_ = v;
    // Children measure from rect().min, which moves with the pivot, so they need laying out too.
    changed();
}
void RectTransform::sizeDelta(Vec2 v) {
    ensureLaidOut();
    sizeDelta_ = v;
    changed();
}
void RectTransform::setSize(Vec2 size) {
    UiRect parent = childAreaOf(entity().parent());
    // Inverts the sum in rect(): for a width of 100 with anchors 0..1 in a 400 wide parent,
    // sizeDelta becomes -300.
    sizeDelta(size - (anchorMax_ - anchorMin_) * parent.size);
}

Vec2 RectTransform::anchoredPosition() const {
    ensureLaidOut();
    return anchoredPosition_;
}

void RectTransform::anchoredPosition(Vec2 v) {
    // Without this, sync() would take an earlier transform move for the newer value and overwrite
    // v.
    ensureLaidOut();
    anchoredPosition_ = v;
    // Children depend on this rectangle's size and pivot but not its position, so one sync is
    // enough.
    sync();
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::localScale(const Vec3& s) {
    transform().localScale(s);
}

std::array<Vec3, 4> RectTransform::localCorners() const {
    UiRect r = rect();
    Vec2 lo = r.min, hi = r.max();
    return {Vec3(lo.x, lo.y, 0), Vec3(lo.x, hi.y, 0), Vec3(hi.x, hi.y, 0), Vec3(hi.x, lo.y, 0)};
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    ensureLaidOut();
    glm::mat4 m = transform().localToWorld();
    std::array<Vec3, 4> out = localCorners();
    // The w of 1 applies the matrix's translation as well as its rotation and scale.
    for (Vec3& p : out) p = Vec3(m * Vec4(p, 1.0f));
    return out;
}

}  // namespace vb
