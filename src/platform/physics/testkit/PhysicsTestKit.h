/*
 * Builds an entity with its collider in one call and adds a RigidBody only when the mass is above
 * zero, so mass 0 makes a fixed obstacle. A Recorder added to such an entity turns the callbacks
 * it gets into strings in order of arrival, which a test can compare and empty between steps.
 */
#pragma once
// Small builders and a report recorder shared by the physics tests.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/TestWorld.h"

namespace vb::testkit {

// Writes every report it hears as "<kind> <other entity name>".
class Recorder : public Component {
public:
    std::vector<std::string> events;
    // Holds the full enter reports; take does not empty this list.
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& o) override { events.push_back("trigger enter " + o.entity().name()); }
    void onTriggerStay(Collider& o) override { events.push_back("trigger stay " + o.entity().name()); }
    void onTriggerExit(Collider& o) override { events.push_back("trigger exit " + o.entity().name()); }
    void onCollisionEnter(const Collision& c) override {
        events.push_back("collision enter " + c.entity()->name());
        collisions.push_back(c);
    }
    void onCollisionExit(const Collision& c) override {
        events.push_back("collision exit " + c.entity()->name());
    }
    // Leaves an empty list behind, so the next call returns just what came in between.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

inline Entity& makeBox(TestWorld& w, const std::string& name, const Vec3& position, const Vec3& size,
                       float mass, bool trigger = false, Entity* parent = nullptr) {
    Entity& e = w.create(name, parent);
    e.transform().localPosition(position);
    auto& box = e.addComponent<BoxCollider>();
    box.size(size);
    box.isTrigger(trigger);
    if (mass > 0.0f) e.addComponent<RigidBody>().mass(mass);
    return e;
}

inline Entity& makeSphere(TestWorld& w, const std::string& name, const Vec3& position, float radius,
                          float mass, bool trigger = false) {
    Entity& e = w.create(name);
    e.transform().localPosition(position);
    auto& s = e.addComponent<SphereCollider>();
    s.radius(radius);
    s.isTrigger(trigger);
    if (mass > 0.0f) e.addComponent<RigidBody>().mass(mass);
    return e;
}

inline Entity& makeGround(TestWorld& w) {
    // A plate 1 thick centred at -0.5 has its top at y = 0, so heights in the tests count from
    // there.
    return makeBox(w, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), 0.0f);
}

inline PhysicsWorld& physics(TestWorld& w) {
    // The world must already have its PhysicsWorld system.
    return *w.engine().system<PhysicsWorld>();
}

// One physics step per frame.
inline void fixedFrames(TestWorld& w) {
    // Set this before stepping; 50 steps then make one simulated second.
    w.frameTime = 0.02f;
}

}  // namespace vb::testkit
