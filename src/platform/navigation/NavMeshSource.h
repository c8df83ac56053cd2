#pragma once
// Marks an entity's static geometry for the navigation mesh: walkable ground of an area, or an
// obstacle that cuts the ground around it. The geometry is whatever the entity (and, with
// includeChildren, its children without a marker of their own) has as colliders; an entity with none
// uses the marker's own box (size, centred on center, in the entity's space) when size is set.
#include "platform/core/Engine.h"

namespace vb {

enum class NavMeshSourceMode { Walkable = 0, Obstacle = 1 };

class NavMeshSource : public Component {
public:
    static void describe(TypeInfo<NavMeshSource>& t);

    NavMeshSourceMode mode = NavMeshSourceMode::Walkable;
    int area = 0;  // 0 walkable, 1 not walkable, 2.. the game's own areas, up to 15
    bool includeChildren = true;
    Vec3 size{0.0f};
    Vec3 center{0.0f};

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace vb
