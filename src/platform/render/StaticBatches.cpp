/*
 * Keeps static renderers in ground-plan cells and rebuilds a cell's instance lists only after its
 * membership changed. add() and remove() edit the member list and queue the cell as dirty; the
 * regrouping waits until the next forEachInView(), so many changes to one cell cost one rebuild.
 * Each renderer stores its own cell and slot, which makes removal quick. Transform, look and layer
 * are captured in add(), so a later change shows only after removing and adding again.
 */
#include "platform/render/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/render/MeshRenderer.h"

namespace vb {

namespace {

// The world box around a mesh's own box under a transform.
void worldBox(const Mesh& mesh, const glm::mat4& model, Vec3& lo, Vec3& hi) {
    Vec3 centre = Vec3(model * Vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    Vec3 half = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f, reach(0.0f);
    // Summing the absolute axis columns gives the tightest upright box around the turned one: half
    // sizes (2, 1, 1) turned 45 degrees about y reach 0.71 * 2 + 0.71 * 1, about 2.12, along x.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vec3(model[axis])) * half[axis];
    lo = centre - reach;
    hi = centre + reach;
}

}  // namespace

uint32_t StaticBatches::cellAt(const Vec3& point) {
    // floor, not truncation: x = -1 belongs to column -1, while a plain cast would merge it into
    // column 0.
    auto column = static_cast<int32_t>(std::floor(point.x / kCellSize));
    auto row = static_cast<int32_t>(std::floor(point.z / kCellSize));
    // Going through uint32_t stops a negative row from spreading its sign bits over the column
    // half.
    uint64_t key = (uint64_t(uint32_t(column)) << 32) | uint32_t(row);
    auto [it, added] = cellIndex_.try_emplace(key, static_cast<uint32_t>(cells_.size()));
    if (added) cells_.emplace_back();
    return it->second;
}

void StaticBatches::markDirty(uint32_t cell) {
    if (cells_[cell].dirty) return;
    cells_[cell].dirty = true;
    dirty_.push_back(cell);
}

void StaticBatches::add(MeshRenderer& r) {
    if (r.staticCell_ != MeshRenderer::kNoCell) return;
    const Mesh& mesh = r.shape();
    if (mesh.indices().empty()) return;
    glm::mat4 model = r.transform().localToWorld();
    Member m{&r, r.batchKey(), &mesh, r.entity().layer(), r.instanceAt(model), {}, {}};
    worldBox(mesh, model, m.lo, m.hi);
    uint32_t cell = cellAt((m.lo + m.hi) * 0.5f);
    r.staticCell_ = cell;
    r.staticSlot_ = static_cast<uint32_t>(cells_[cell].members.size());
    cells_[cell].members.push_back(m);
    markDirty(cell);
    ++count_;
}

void StaticBatches::remove(MeshRenderer& r) {
    uint32_t cell = r.staticCell_;
    if (cell == MeshRenderer::kNoCell) return;
    std::vector<Member>& members = cells_[cell].members;
    // The last member fills the gap and learns its new slot; if the removed one is itself last,
    // this changes nothing.
    members[r.staticSlot_] = members.back();
    members[r.staticSlot_].renderer->staticSlot_ = r.staticSlot_;
    members.pop_back();
    r.staticCell_ = MeshRenderer::kNoCell;
    markDirty(cell);
    --count_;
}

void StaticBatches::regroup() {
    for (uint32_t cell : dirty_) regroup(cells_[cell]);
    dirty_.clear();
}

void StaticBatches::regroup(Cell& cell) {
    cell.dirty = false;
    cell.groups.clear();
    // An emptied cell stays in place, so the indices held by renderers and cellIndex_ remain
    // valid.
    if (cell.members.empty()) return;
    cell.lo = cell.members.front().lo;
    cell.hi = cell.members.front().hi;
    for (const Member& m : cell.members) {
        cell.lo = glm::min(cell.lo, m.lo);
        cell.hi = glm::max(cell.hi, m.hi);
        auto same = [&](const Group& g) { return g.key == m.key && g.layer == m.layer; };
        auto it = std::find_if(cell.groups.begin(), cell.groups.end(), same);
        if (it == cell.groups.end()) {
            cell.groups.push_back({m.key, m.mesh, m.layer, {}});
            it = cell.groups.end() - 1;
        }
        it->instances.push_back(m.instance);
    }
}

}  // namespace vb
