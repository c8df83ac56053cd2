/*
 * Joins the engine's system interface to a scene object that holds the Bullet world. Steps and
 * gravity go straight to that object, while the collision matrix lives here and is handed to each
 * new scene. Construction reads the matrix first and then builds the scene; an unload replaces the
 * scene once nothing is left in it. Registration has to come before current() is asked for a
 * world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/SphereCollider.h"

namespace vb {

namespace {

// Parsing runs with exceptions off, so malformed JSON gives a discarded value and the matrix keeps
// its initial contents, as it does when the file is missing.
void loadMatrix(Engine& engine, CollisionMatrix& matrix) {
    auto file = engine.options().assetsDir / "config" / "layers.json";
    std::ifstream in(file);
    if (!in) return;  // the engine has said so already
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    if (!j.is_discarded() && !matrix.load(j, engine.layers(), "config/layers.json", error)) log(error);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : System(engine) {
    loadMatrix(engine, matrix_);
    scene_ = std::make_unique<PhysicsScene>(engine, *this, matrix_);
}

// Defaulted here because the header only declares PhysicsScene, and unique_ptr needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() {
    PhysicsWorld* w = of(Engine::current());
    if (!w) throw std::logic_error("no physics world: registerPhysicsTypes was not called");
    return *w;
}

// Null when the engine has no such system; current() turns that into an exception.
PhysicsWorld* PhysicsWorld::of(Engine& engine) {
    return engine.system<PhysicsWorld>();
}

// A new scene gets a new Bullet world, so it plays as it would in a fresh program: Bullet numbers its
// proxies and orders its pair cache by history, and contacts solved in another order come out different.
// Only settings carry over (gravity; the matrix and the query flag live here). With bodies kept across the
// load the world stays, as they are in it.
void PhysicsWorld::sceneUnloaded() {
    scene_->flush();
    if (!scene_->colliders.empty() || !scene_->bodies.empty() || !scene_->vehicles.empty()) return;
    // Copied by value, because the assignment below destroys the old scene and its dynamics world.
    btVector3 g = scene_->dynamics->getGravity();
    scene_ = std::make_unique<PhysicsScene>(engine(), *this, matrix_);
    scene_->dynamics->setGravity(g);
}

Vec3 PhysicsWorld::gravity() const {
    return toVec3(scene_->dynamics->getGravity());
}

void PhysicsWorld::gravity(const Vec3& g) {
    scene_->dynamics->setGravity(toBt(g));
    // Bullet keeps a gravity vector in each body, so bodies already in the world have their
    // settings applied again.
    for (auto& b : scene_->bodies)
        if (b->inWorld) scene_->applySettings(*b);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log("ignoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
            std::to_string(b));
        return;
    }
    // Skips the refiltering when nothing changes: with ignore true and a pair that already does
    // not collide, both sides are false.
    if (matrix_.collides(a, b) == !ignore) return;
    matrix_.ignore(a, b, ignore);
    scene_->refilterAll();
}

void PhysicsWorld::physicsStep(float dt) {
    scene_->step(dt);
}

void PhysicsWorld::shutdown() {
    scene_->shutDown = true;
}

void registerPhysicsTypes(Registry& registry) {
    // These numbers repeat the values of ForceMode and must change with them; 3 and 4 are unused.
    registry.enumeration<ForceMode>(
        "ForceMode", {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
    // The combined names carry several bits: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation 16 +
    // 32 + 64 = 112, FreezeAll 126.
    registry.enumeration<RigidBodyConstraint>("RigidBodyConstraints", {{"None", ConstraintNone},
                                                                       {"FreezePositionX", FreezePositionX},
                                                                       {"FreezePositionY", FreezePositionY},
                                                                       {"FreezePositionZ", FreezePositionZ},
                                                                       {"FreezeRotationX", FreezeRotationX},
                                                                       {"FreezeRotationY", FreezeRotationY},
                                                                       {"FreezeRotationZ", FreezeRotationZ},
                                                                       {"FreezePosition", FreezePosition},
                                                                       {"FreezeRotation", FreezeRotation},
                                                                       {"FreezeAll", FreezeAll}});
    registry.add<RigidBody>();
    registry.add<Ragdoll>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<RaycastVehicle>();
    registry.system<PhysicsWorld>();
}

}  // namespace vb
