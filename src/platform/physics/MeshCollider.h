#pragma once
// Triangle-mesh geometry (the city's streets and buildings). Without a body it collides as the exact
// triangles; under a body (or with convex set) it collides as the convex hull of its vertices.
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace vb {

class MeshCollider : public Collider {
public:
    static void describe(TypeInfo<MeshCollider>& t);

    const Asset<CollisionMesh>& mesh() const { return mesh_; }
    void mesh(Asset<CollisionMesh> m);
    bool convex() const { return convex_; }
    void convex(bool c);

    ColliderShape makeShape(const Vec3& scale, bool underBody) const override;

private:
    Asset<CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace vb
