/*
 * Runs mesh colliders through a test world: as static triangles, as a hull under a body, and with
 * bad or missing meshes. The helpers load fixture files and place an entity with the mesh on it;
 * the tests then step the world and check resting heights, ray answers and log messages.
 */
#include "platform/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include "platform/physics/testkit/PhysicsTestKit.h"

using namespace vb;
using namespace vb::testkit;

namespace {

// The cache is local, so the returned asset is used after its cache has gone.
Asset<CollisionMesh> loadMesh(const std::string& name, std::string& error) {
    AssetCache cache(TestWorld::sourceDir() / "tests" / "fixtures" / "physics_assets");
    return cache.load<CollisionMesh>(name, error);
}

Entity& meshEntity(TestWorld& w, const std::string& name, const std::string& file, const Vec3& at) {
    std::string error;
    Entity& e = w.create(name);
    e.transform().localPosition(at);
    e.addComponent<MeshCollider>().mesh(loadMesh(file, error));
    EXPECT_EQ(error, "");
    return e;
}

}  // namespace

TEST(MeshCollider, StaticTrianglesCatchBodiesAndAnswerRays) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    meshEntity(w, "Street", "floor_mesh.json", Vec3(0.0f));
    Entity& ball = makeSphere(w, "Ball", Vec3(2, 3, 2), 0.5f, 1.0f);
    w.step(150);
    // The ball's radius is 0.5, so its centre rests that far above the floor at y = 0.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    auto hit = physics(w).raycast(Vec3(-5, 4, -5), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity()->name(), "Street");
    // The ray starts at y = 4 and points straight down, so the distance equals the starting
    // height.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

TEST(MeshCollider, UnderABodyItCollidesAsItsHull) {
    TestWorld w({registerPhysicsTypes});
    fixedFrames(w);
    makeGround(w);
    Entity& rock = meshEntity(w, "Rock", "rock_mesh.json", Vec3(0, 4, 0));
    // Set before the first step, so the hull is a stated choice by the time the shape is built and
    // no message is expected.
    rock.getComponent<MeshCollider>()->convex(true);
    rock.addComponent<RigidBody>();
    w.step(150);
    EXPECT_NEAR(rock.transform().position().y, 1.0f, 0.1f);  // resting on its lowest vertices
    EXPECT_FALSE(w.logged("convex hull"));
    Entity& loose = meshEntity(w, "Loose", "rock_mesh.json", Vec3(5, 4, 0));
    loose.addComponent<RigidBody>();
    // One step is enough, since the message is logged when the shape is built and not on contact.
    w.step(1);
    EXPECT_TRUE(w.logged("MeshCollider on \"Loose\" moves with a RigidBody: it collides as its convex hull"));
}

TEST(MeshCollider, BadMeshesAreRefusedWithTheReason) {
    std::string error;
    EXPECT_FALSE(loadMesh("broken_mesh.json", error));
    // The third index, at position 2, is 7, while the mesh has only vertices 0 to 2.
    EXPECT_EQ(error, "broken_mesh.json: triangle index 2 (7) is outside the 3 vertices");
    // Two indices get past the empty test but leave a remainder when divided by three.
    EXPECT_FALSE(CollisionMesh::make({Vec3(0.0f)}, {0, 0}, error));
    EXPECT_NE(error.find("whole triangles"), std::string::npos);
    TestWorld w({registerPhysicsTypes});
    Entity& e = w.create("Empty");
    e.addComponent<MeshCollider>();
    w.step(2);
    EXPECT_TRUE(w.logged("MeshCollider on \"Empty\" has no mesh; it collides with nothing"));
    // The entity is the only one created here, so any hit would have to come from the collider
    // without a mesh.
    EXPECT_FALSE(physics(w).raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}
