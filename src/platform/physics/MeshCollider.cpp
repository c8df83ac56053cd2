/*
 * Turns a mesh asset into a Bullet shape: the exact triangles for static geometry, or a convex
 * hull under a body or on request. The setters ask for a rebuild through shapeChanged, and
 * makeShape then reads the current mesh and convex flag.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

void MeshCollider::describe(TypeInfo<MeshCollider>& t) {
    t.inherit<Collider>().field("mesh", &MeshCollider::mesh_).field("convex", &MeshCollider::convex_);
}

void MeshCollider::mesh(Asset<CollisionMesh> m) {
    mesh_ = std::move(m);
    shapeChanged();
}

void MeshCollider::convex(bool c) {
    if (c == convex_) return;
    convex_ = c;
    shapeChanged();
}

ColliderShape MeshCollider::makeShape(const Vec3& scale, bool underBody) const {
    if (!mesh_) {
        log("MeshCollider on \"" + entity().name() + "\" has no mesh; it collides with nothing");
        return {};
    }
    // The scaled triangle shape only refers to the mesh's tree, so a copy of the asset handle
    // travels with the shape to keep that tree alive.
    auto keep = std::make_shared<Asset<CollisionMesh>>(mesh_);
    if (convex_ || underBody) {
        if (!convex_ && !isTrigger())
            log("MeshCollider on \"" + entity().name() +
                "\" moves with a RigidBody: it collides as its convex hull");
        const auto& v = mesh_->vertices();
        // Taking v[0] relies on CollisionMesh::make, which refuses a mesh without triangles or
        // with indices beyond its vertices.
        auto hull = std::make_unique<btConvexHullShape>(&v[0].x, static_cast<int>(v.size()), sizeof(Vec3));
        hull->setLocalScaling(toBt(scale));
        hull->optimizeConvexHull();
        return {std::move(hull), keep};
    }
    // The scale sits in a wrapper, so colliders of different sizes can share one tree.
    return {std::make_unique<btScaledBvhTriangleMeshShape>(&mesh_->tree(), toBt(scale)), keep};
}

}  // namespace vb
