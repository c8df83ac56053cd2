#pragma once
// The static renderers of the scene, sorted once into square cells of the ground plan and, within a
// cell, into ready-made instance lists per look and layer. A frame tests each cell's box against the
// view and copies the lists of the cells in sight, so its cost follows the cells, not the renderers.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/Frustum.h"

namespace vb {

class Mesh;
class MeshRenderer;

class StaticBatches {
public:
    static constexpr float kCellSize = 64.0f;  // metres: about a city block with its streets

    struct Group {
        BatchKey key;
        const Mesh* mesh = nullptr;
        int layer = 0;
        std::vector<MeshInstance> instances;
    };

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    size_t size() const { return count_; }
    size_t cellCount() const { return cells_.size(); }

    // Calls visit(group) for every group of every cell whose box the frustum touches.
    template <class Visit>
    void forEachInView(const Frustum& frustum, Visit&& visit);

private:
    struct Member {
        MeshRenderer* renderer;
        BatchKey key;
        const Mesh* mesh;
        int layer;
        MeshInstance instance;
        Vec3 lo, hi;
    };
    struct Cell {
        Vec3 lo{0.0f}, hi{0.0f};
        std::vector<Member> members;
        std::vector<Group> groups;
        bool dirty = false;
    };

    uint32_t cellAt(const Vec3& point);
    void markDirty(uint32_t cell);
    void regroup();
    static void regroup(Cell& cell);

    std::vector<Cell> cells_;
    std::unordered_map<uint64_t, uint32_t> cellIndex_;
    std::vector<uint32_t> dirty_;
    size_t count_ = 0;
};

template <class Visit>
void StaticBatches::forEachInView(const Frustum& frustum, Visit&& visit) {
    regroup();
    for (const Cell& cell : cells_) {
        if (cell.members.empty() || !frustum.touches(cell.lo, cell.hi)) continue;
        for (const Group& g : cell.groups) visit(g);
    }
}

}  // namespace vb
