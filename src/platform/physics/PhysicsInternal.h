#pragma once
// The world's own bookkeeping over Bullet: what each collider, body and vehicle became in the
// Bullet world, the queue of changes still to apply, and the contacts of the last step. Only the
// physics sources include this.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"

namespace vb {

// Kept in every Bullet object's user index 2 and read by the pair filter; user index holds the
// layer, user index 3 the id of the body the object belongs to (0 for static geometry).
enum ObjectFlag : int {
    kObjHasBody = 1,
    kObjDynamic = 2,
    kObjTrigger = 4,
    kObjBodySolid = 8,  // a body's own Bullet body; its user pointer is the BodyState
};

struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;  // null once the component is destroyed
    uint32_t id = 0;               // stable order of reports and query answers
    bool queued = false;
    bool reshape = true;
    bool placed = false;   // in the world: as static geometry, a body's trigger or a body's shape
    bool trigger = false;  // as placed
    bool objectInWorld = false;
    bool shapeUnderBody = false;  // what the shape was built for
    Vec3 shapeScale{1.0f};
    BodyState* body = nullptr;
    ColliderShape shape;
    std::unique_ptr<btCollisionObject> object;  // static geometry or a body's trigger
    Pose centre;                                // the centre offset in the collider entity's frame, scaled
    Pose offset;            // static: from the entity; a body's trigger: from the body entity
    Pose lastEntityPose;    // static: as last carried into the world
    int layer = 0;          // as filtered
    uint32_t touching = 0;  // pairs it has in the last report

    btCollisionObject* bulletObject() const;
};

struct BodyState {
    RigidBody* component = nullptr;  // null once the component is destroyed
    uint32_t id = 0;
    bool queued = false;
    bool inWorld = false;
    uint32_t generation = 0;  // bumped by every rebuild
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::vector<ColliderState*> solids;  // by id; child i of the compound
    std::vector<ColliderState*> triggers;
    Pose principal;             // the Bullet body's frame in the entity's frame (no rotation)
    bool offCentre = false;     // principal is not the entity's own frame
    Pose lastEntityPose;        // as last carried in or written back
    Vec3 impactVelocity{0.0f};  // at the start of the last step
    int layer = 0;
    bool kinematic = false;  // as built
};

class VehicleRaycaster;

struct VehicleState {
    RaycastVehicle* component = nullptr;
    BodyState* chassis = nullptr;
    uint32_t builtGeneration = 0;
    bool wanted = false;  // live, and rebuild asked for
    bool dirty = true;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    ~VehicleState();
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const CollisionMatrix& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const CollisionMatrix& matrix_;
};

// One touching collider pair of a step; a and b ordered by id.
struct PairState {
    uint64_t key = 0;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
};

struct ReportEvent {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Vec3 velocityA{0.0f}, velocityB{0.0f};
    uint32_t contactsBegin = 0, contactsEnd = 0;  // in the step's contact list, seen from a
};

class PhysicsScene {
public:
    PhysicsScene(Engine& engine, PhysicsWorld& world, const CollisionMatrix& matrix);
    ~PhysicsScene();

    Engine& engine;
    PhysicsWorld& world;
    const CollisionMatrix& matrix;

    std::vector<std::unique_ptr<ColliderState>> colliders;  // in the order they joined
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<VehicleState>> vehicles;
    std::vector<ColliderState*> changedColliders;
    std::vector<BodyState*> changedBodies;
    bool vehiclesChanged = false;
    bool anyDead = false;
    bool reporting = false;
    bool shutDown = false;
    bool aabbsStale = false;
    uint32_t nextId = 1;
    float fixedStep = 0.02f;

    // Contacts of the last step, sorted by key, and the exits waiting for the next reports.
    std::vector<PairState> pairs;
    std::vector<ReportEvent> pendingExits;

    // From the components.
    void colliderLive(Collider& c);
    void colliderGone(Collider& c);
    void colliderReshaped(Collider& c);
    void colliderDestroyed(Collider& c);
    void bodyLive(RigidBody& b);
    void bodyGone(RigidBody& b);
    void bodyRebuild(RigidBody& b);
    void bodyDestroyed(RigidBody& b);
    void vehicleChanged(RaycastVehicle& v, bool destroyed);
    static void applyControls(VehicleState& v);

    void step(float dt);
    // Applies queued changes; does nothing while reports are being delivered.
    void flush();
    // Brings the broadphase up to date for a query.
    void prepareQuery();

    void applySettings(BodyState& b);
    void refilterAll();  // after the collision matrix changed
    void applyMass(BodyState& b);
    BodyState* liveBody(const RigidBody& b) const;

    static ColliderState* colliderOf(const btCollisionObject* object, int childIndex);

private:
    friend class PhysicsWorld;  // its queries and gravity go to the Bullet world

    // The Bullet world itself; nothing outside the physics sources reaches it.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    PairFilter filter;

    void queue(ColliderState& s);
    void queue(BodyState& b);
    BodyState* bodyAbove(const Collider& c) const;
    void placeCollider(ColliderState& s);
    void unplace(ColliderState& s);
    void placeStatic(ColliderState& s);
    void placeBody(BodyState& b);
    void removeBody(BodyState& b);
    void buildBody(BodyState& b);
    void buildShape(BodyState& b, const Pose& entityPose);
    void placeTriggers(BodyState& b, const Pose& entityPose);
    void placeVehicles();
    void buildVehicle(VehicleState& v, BodyState& chassis);
    void removeDead();
    void carryIn(float dt);
    void writeBack();
    void refilter(btCollisionObject& object, int layer);

    // Reports (PhysicsReports.cpp).
    void collectAndReport();
    void deliver(std::vector<ReportEvent>& events);
    void deliverSide(const ReportEvent& e, bool sideA);
    ReportEvent makeEvent(ReportEvent::Kind kind, const PairState& p) const;
    std::vector<ReportEvent> takeExits(ColliderState& s);

public:
    void queueExits(ColliderState& s);
    void deliverExitsNow(ColliderState& s);

private:
    // Sorting only the keys keeps the per-step sort cheap; the rest is looked up by index.
    struct TouchKey {
        uint64_t key;
        uint32_t index;
    };
    struct Touch {
        ColliderState* a;
        ColliderState* b;
        const btPersistentManifold* manifold;
    };
    std::vector<TouchKey> touchKeys_;
    std::vector<Touch> touches_;
    std::vector<PairState> nextPairs_;
    std::vector<ReportEvent> events_;
    std::vector<ContactPoint> contacts_;
};

// Pose of an entity in the world, without scale, as the physics sees it.
Pose entityPose(const Entity& e);
Vec3 lossyScale(const Entity& e);
void writeEntityPose(Entity& e, const Pose& p);
PhysicsScene* sceneOf(Engine& engine);          // logs once when the engine has no physics world
PhysicsScene* existingSceneOf(Engine& engine);  // quietly null without one

}  // namespace vb
