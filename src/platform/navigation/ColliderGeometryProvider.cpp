/*
 * Appends world-space triangles for an entity's solid, live colliders to the caller's geometry,
 * choosing the shape by the collider's concrete type.
 */
#include "platform/navigation/ColliderGeometryProvider.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace vb {

namespace {
// Full size of the box around a capsule: the diameter on two axes, the height on the direction
// axis (0 is x, 1 is y, 2 is z). The height counts as at least the diameter, so radius 0.5 with
// height 0.6 gives a cube of side 1.
Vec3 capsuleBounds(const CapsuleCollider& capsule) {
    Vec3 size(capsule.radius() * 2.0f);
    size[std::clamp(capsule.direction(), 0, 2)] = std::max(capsule.height(), capsule.radius() * 2.0f);
    return size;
}
}  // namespace

bool ColliderGeometryProvider::gather(const Entity& entity, NavGeometry& out) const {
    // out may already hold other entities' triangles, so the result comes from growth, not from
    // emptiness.
    const size_t before = out.triangles.size();
    const glm::mat4 toWorld = entity.transform().localToWorld();
    for (const Collider* c : entity.getComponents<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
            out.addBox(toWorld, box->center(), box->size());
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
            if (!mesh->mesh()) continue;
            glm::mat4 shifted = glm::translate(toWorld, mesh->center());
            out.addMesh(shifted, mesh->mesh()->vertices(), mesh->mesh()->triangles());
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            out.addBox(toWorld, sphere->center(), Vec3(sphere->radius() * 2.0f));
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            out.addBox(toWorld, capsule->center(), capsuleBounds(*capsule));
        }
    }
    return out.triangles.size() > before;
}

}  // namespace vb
