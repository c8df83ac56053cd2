/*
 * Holds the built-in meshes to the promises other code builds on: size, unit normals, texture
 * range, outward winding and a fitting bounding radius. A table of expected extents drives one
 * loop over the six shapes, and a second test looks at how the box lays out its texture and at
 * mesh identity.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Primitives.h"

using namespace vb;

namespace {

struct Shape {
    PrimitiveType type;
    const char* name;
    Vec3 low, high;  // expected extent
};

}  // namespace

TEST(Primitives, ShapesHaveTheirSizeOutwardFacesAndUsableTextureCoordinates) {
    const Shape shapes[] = {
        {PrimitiveType::Box, "box", Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveType::Sphere, "sphere", Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveType::Capsule, "capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Cylinder, "cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Plane, "plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Shape& s : shapes) {
        const Mesh& mesh = primitiveMesh(s.type);
        ASSERT_FALSE(mesh.indices().empty()) << s.name;
        ASSERT_EQ(mesh.indices().size() % 3, 0u) << s.name;
        // Starting with the limits swapped lets the first vertex set both of them.
        Vec3 low(1e9f), high(-1e9f);
        for (const Vertex& v : mesh.vertices()) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << s.name;
            // The slack allows for rounding in the ring coordinates, which are computed from sines
            // and cosines.
            EXPECT_TRUE(v.uv.x >= -1e-5f && v.uv.x <= 1.00001f && v.uv.y >= -1e-5f && v.uv.y <= 1.00001f)
                << s.name;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], s.low[axis], 1e-3f) << s.name << " axis " << axis;
            EXPECT_NEAR(high[axis], s.high[axis], 1e-3f) << s.name << " axis " << axis;
        }
        int inward = 0;
        const auto& vs = mesh.vertices();
        const auto& is = mesh.indices();
        for (size_t t = 0; t < is.size(); t += 3) {
            const Vertex &a = vs[is[t]], &b = vs[is[t + 1]], &c = vs[is[t + 2]];
            Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
            // Zero counts as inward too, so a triangle without area that slipped through the
            // builder is caught as well.
            if (glm::dot(cross, a.normal + b.normal + c.normal) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << s.name;
        Vec3 extent = s.high - s.low;  // the culling sphere holds the shape and no more than its box
        // For the box the radius must lie between 0.5, half its longest side, and about 0.866,
        // half its diagonal. A smaller one would let visible parts be culled.
        EXPECT_GE(mesh.boundsRadius(), std::max({extent.x, extent.y, extent.z}) * 0.5f - 1e-3f) << s.name;
        EXPECT_LE(mesh.boundsRadius(), glm::length(extent) * 0.5f + 1e-3f) << s.name;
    }
}

TEST(Primitives, BoxTexturesReadUprightFromOutside) {
    // Looking at the -Z face from in front (+X to the right, +Y up), u grows to the right and v upwards.
    const Mesh& box = primitiveMesh(PrimitiveType::Box);
    for (const Vertex& v : box.vertices()) {
        // Leaves the four corners of the -Z face. Its lower left corner at x -0.5, y -0.5 must
        // have uv 0, 0.
        if (v.normal.z > -0.99f) continue;
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
    EXPECT_NE(primitiveMesh(PrimitiveType::Box).id(),
              Mesh(box).id());  // a copy is a different mesh on the GPU
}
