#pragma once
// Navigation geometry from an entity's physics colliders: boxes and meshes as they are, spheres and
// capsules as their bounding boxes. Triggers and switched-off colliders are not geometry.
#include "platform/navigation/NavGeometry.h"

namespace vb {

class ColliderGeometryProvider : public NavGeometryProvider {
public:
    bool gather(const Entity& entity, NavGeometry& out) const override;
};

}  // namespace vb
