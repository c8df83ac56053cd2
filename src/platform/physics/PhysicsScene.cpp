/*
 * Keeps a Bullet world matched to the entities' colliders, bodies and vehicles. Component changes
 * only queue a ColliderState or BodyState; flush() later applies them, colliders first, then
 * bodies, vehicles and the removal of dead states. A step flushes, carries entity poses into
 * Bullet, simulates, writes the results back, reports touches and flushes again. Before a query,
 * prepareQuery flushes and refreshes the bounds. The states own their Bullet objects while the
 * world holds raw pointers to them, so an object must leave the world before it is freed.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

namespace {

struct ScaledPose {
    Pose pose;
    Vec3 scale{1.0f};
};

// Walks up to the root and folds the poses down again. A child at local x = 1 under an unrotated
// parent at x = 10 with scale 2 lands at 12. Scale is multiplied axis by axis, so skew from
// rotated, unevenly scaled parents is not represented.
ScaledPose worldOf(const Entity& e) {
    const Transform& t = e.transform();
    if (!e.parent()) return {{t.localPosition(), t.localRotation()}, t.localScale()};
    ScaledPose p = worldOf(*e.parent());
    return {{p.pose.position + p.pose.rotation * (p.scale * t.localPosition()),
             p.pose.rotation * t.localRotation()},
            p.scale * t.localScale()};
}

bool sameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-6f)));
}

// Stores what colliderOf and PairFilter read back: the owning state, the layer, the kObj flags and
// the id of the body the object belongs to, 0 for a static.
void setUser(btCollisionObject& o, void* owner, int layer, int flags, uint32_t bodyId) {
    o.setUserPointer(owner);
    o.setUserIndex(layer);
    o.setUserIndex2(flags);
    o.setUserIndex3(static_cast<int>(bodyId));
}

bool isIdentity(const Quat& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

// Roughly how much of the body a shape is, to place the centre of mass of a compound.
float volumeOf(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    // The floor keeps the total weight above zero, so buildShape can divide by it even for flat
    // shapes.
    return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

}  // namespace

Pose entityPose(const Entity& e) {
    return worldOf(e).pose;
}
Vec3 lossyScale(const Entity& e) {
    return worldOf(e).scale;
}

void writeEntityPose(Entity& e, const Pose& p) {
    Transform& t = e.transform();
    if (!e.parent()) {
        t.localPosition(p.position);
        t.localRotation(p.rotation);
    } else {
        t.setPositionAndRotation(p.position, p.rotation);
    }
}

PhysicsScene* sceneOf(Engine& engine) {
    PhysicsScene* scene = existingSceneOf(engine);
    if (!scene) {
        static bool told = false;
        if (!told) log("Physics components need the physics world: register registerPhysicsTypes");
        told = true;
        return nullptr;
    }
    return scene;
}

PhysicsScene* existingSceneOf(Engine& engine) {
    PhysicsWorld* w = PhysicsWorld::of(engine);
    return w ? w->scene_.get() : nullptr;
}

// A static or a trigger has an object of its own; a solid under a body is only part of that body's
// shape, so the body answers for it.
btCollisionObject* ColliderState::bulletObject() const {
    if (object) return object.get();
    return body ? body->body.get() : nullptr;
}

// The flags of both sides are merged, so it doesn't matter which one moves. A kinematic body
// against a static wall is rejected, as neither is dynamic or a trigger; a kinematic body against
// a static trigger gets past that test.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    int any = a->getUserIndex2() | b->getUserIndex2();
    // Something must move: a dynamic body, or a trigger with a body on one side.
    if (!(any & kObjDynamic) && !((any & kObjTrigger) && (any & kObjHasBody))) return false;
    int ownerA = a->getUserIndex3(), ownerB = b->getUserIndex3();
    if (ownerA != 0 && ownerA == ownerB) return false;  // a body never touches its own triggers
    return matrix_.collides(a->getUserIndex(), b->getUserIndex());
}

// ---- the Bullet world -------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(Engine& e, PhysicsWorld& w, const CollisionMatrix& m)
    : engine(e), world(w), matrix(m), filter(m) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    // Static geometry never moves by itself; moved statics update their own bounds.
    dynamics->setForceUpdateAllAabbs(false);
    // With this callback set, Bullet asks PairFilter instead of comparing groups and masks itself.
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    fixedStep = e.clock().fixedDeltaTime;
}

PhysicsScene::~PhysicsScene() {
    // Joints are left in the world as it goes: their owners (ragdolls) may already have freed them during
    // shutdown, and taking one out reads it and both its bodies. Nothing else reads the world's joint list.
    for (auto& v : vehicles)
        if (v->vehicle) dynamics->removeAction(v->vehicle.get());
    for (auto& b : bodies)
        if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    for (auto& c : colliders) {
        if (c->objectInWorld) dynamics->removeCollisionObject(c->object.get());
        if (c->collider) c->collider->state_ = nullptr;
    }
    for (auto& b : bodies)
        if (b->component) b->component->state_ = nullptr;
    for (auto& v : vehicles)
        if (v->component) v->component->state_ = nullptr;
    // Users go before what they point at: vehicles refer to bodies, and bodies use shapes held by
    // the collider states.
    vehicles.clear();
    bodies.clear();
    colliders.clear();
}

// ---- changes from the components --------------------------------------------------------------------

void PhysicsScene::queue(ColliderState& s) {
    if (s.queued) return;
    s.queued = true;
    changedColliders.push_back(&s);
}

void PhysicsScene::queue(BodyState& b) {
    if (b.queued) return;
    b.queued = true;
    changedBodies.push_back(&b);
}

// The state is made once and kept while the collider is switched off and on, so its id, and with
// it the order of reports, stays the same.
void PhysicsScene::colliderLive(Collider& c) {
    if (!c.state_) {
        auto s = std::make_unique<ColliderState>();
        s->collider = &c;
        s->id = nextId++;
        c.state_ = s.get();
        colliders.push_back(std::move(s));
    }
    queue(*c.state_);
}

void PhysicsScene::colliderGone(Collider& c) {
    if (c.state_) queue(*c.state_);
}

void PhysicsScene::colliderReshaped(Collider& c) {
    if (!c.state_) return;
    // Without this flag placeCollider would see the same scale and body and keep the old shape.
    c.state_->reshape = true;
    queue(*c.state_);
}

void PhysicsScene::colliderDestroyed(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Exits go out while s->collider is still set, as the events are built from it. After that the
    // state is an orphan that flush takes out of the world and removeDead frees.
    if (!shutDown) deliverExitsNow(*s);
    s->collider = nullptr;
    c.state_ = nullptr;
    anyDead = true;
    queue(*s);
}

void PhysicsScene::bodyLive(RigidBody& rb) {
    if (!rb.state_) {
        auto b = std::make_unique<BodyState>();
        b->component = &rb;
        b->id = nextId++;
        rb.state_ = b.get();
        bodies.push_back(std::move(b));
    }
    queue(*rb.state_);
    // Colliders below now belong to this body (up to the next body down).
    for (Collider* c : rb.entity().getComponentsInChildren<Collider>(true))
        if (c->state_) queue(*c->state_);
    vehiclesChanged = true;
}

void PhysicsScene::bodyGone(RigidBody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    queue(*b);
    // These lose their body and must find the next one up, or become static.
    for (ColliderState* s : b->solids) queue(*s);
    for (ColliderState* s : b->triggers) queue(*s);
    vehiclesChanged = true;
}

void PhysicsScene::bodyRebuild(RigidBody& rb) {
    if (rb.state_) queue(*rb.state_);
}

void PhysicsScene::bodyDestroyed(RigidBody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    // Runs before the links are cut, since bodyGone finds the state through rb.
    bodyGone(rb);
    b->component = nullptr;
    rb.state_ = nullptr;
    anyDead = true;
}

BodyState* PhysicsScene::liveBody(const RigidBody& rb) const {
    return rb.state_ && rb.state_->inWorld ? rb.state_ : nullptr;
}

// ---- applying changes -------------------------------------------------------------------------------

void PhysicsScene::flush() {
    // Callbacks run in the middle of a report, and rebuilding then would change states the report
    // is still using. The changes stay queued for the next flush after it.
    if (reporting) return;
    if (changedColliders.empty() && changedBodies.empty() && !vehiclesChanged && !anyDead) return;
    // Placing colliders queues the bodies they leave or join, so colliders go first.
    for (size_t i = 0; i < changedColliders.size(); ++i) {
        ColliderState* s = changedColliders[i];
        // Cleared before placing, so a change made meanwhile queues the state again and the index
        // loop still reaches it.
        s->queued = false;
        placeCollider(*s);
    }
    changedColliders.clear();
    for (size_t i = 0; i < changedBodies.size(); ++i) {
        BodyState* b = changedBodies[i];
        b->queued = false;
        placeBody(*b);
    }
    changedBodies.clear();
    if (vehiclesChanged) placeVehicles();
    // Last, when both queues are empty and hold no pointers to the states being freed.
    if (anyDead) removeDead();
}

// The nearest active body wins. A disabled one is skipped, so its colliders join the next active
// body above it or become static.
BodyState* PhysicsScene::bodyAbove(const Collider& c) const {
    for (const Entity* e = &c.entity(); e; e = e->parent())
        for (auto& comp : e->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->isActiveAndEnabled() && rb->state_)
                return rb->state_;
    return nullptr;
}

// Compares what the collider wants now with how it was last placed, and takes it out only if it is
// no longer live or if the body, the trigger setting or the shape differs. A queued collider with
// no real change leaves Bullet untouched.
void PhysicsScene::placeCollider(ColliderState& s) {
    Collider* c = s.collider;
    bool live = c && c->isActiveAndEnabled();
    BodyState* target = live ? bodyAbove(*c) : nullptr;
    bool trigger = live && c->isTrigger();
    Vec3 scale = live ? lossyScale(c->entity()) : s.shapeScale;
    bool rebuild = s.reshape || !sameScale(scale, s.shapeScale) || s.shapeUnderBody != (target != nullptr);
    if (s.placed && (!live || target != s.body || trigger != s.trigger || rebuild)) {
        unplace(s);
        if (!live && c) queueExits(s);  // disabled while touching: exits at the next reports
    }
    if (!live || s.placed) return;
    if (rebuild || !s.shape.shape) {
        s.shape = c->makeShape(scale, target != nullptr);
        s.shapeScale = scale;
        s.shapeUnderBody = target != nullptr;
        s.reshape = false;
    }
    if (!s.shape.shape) return;  // nothing to collide with (the collider said why)
    s.trigger = trigger;
    // The centre scales with the entity: a centre 1 up at scale 2 sits 2 up.
    s.centre = Pose{c->center() * scale, Quat(1, 0, 0, 0)};
    s.placed = true;
    s.body = target;
    if (!target) {
        placeStatic(s);
        return;
    }
    // Kept in id order so that a compound's child order doesn't depend on the order colliders were
    // queued.
    auto& list = trigger ? target->triggers : target->solids;
    list.insert(std::upper_bound(list.begin(), list.end(), &s,
                                 [](ColliderState* x, ColliderState* y) { return x->id < y->id; }),
                &s);
    queue(*target);
}

void PhysicsScene::unplace(ColliderState& s) {
    if (s.objectInWorld) dynamics->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    s.object.reset();
    if (BodyState* b = s.body) {
        std::erase(b->solids, &s);
        std::erase(b->triggers, &s);
        // Until placeBody runs later in this flush, the body's Bullet shape still refers to this
        // collider.
        queue(*b);
    }
    s.body = nullptr;
    s.placed = false;
}

void PhysicsScene::placeStatic(ColliderState& s) {
    Entity& e = s.collider->entity();
    s.offset = s.centre;
    s.lastEntityPose = entityPose(e);
    s.layer = e.layer();
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.shape.get());
    o.setWorldTransform((s.lastEntityPose * s.offset).bt());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static triggers stay awake so they notice bodies that have gone to sleep inside them.
    o.forceActivationState(s.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Adding the object can run the pair filter at once, so its user data must be in place before.
    setUser(o, &s, s.layer, s.trigger ? kObjTrigger : 0, 0);
    dynamics->addCollisionObject(&o, int(1u << (s.layer & 31)), int(matrix.mask(s.layer)));
    s.objectInWorld = true;
}

void PhysicsScene::addJoint(btTypedConstraint& joint, bool jointedCollide) {
    // Bullet's second argument asks to disable collisions between the joined bodies, hence the
    // negation.
    dynamics->addConstraint(&joint, !jointedCollide);
}

void PhysicsScene::removeJoint(btTypedConstraint& joint) {
    if (!shutDown) dynamics->removeConstraint(&joint);
}

void PhysicsScene::removeBody(BodyState& b) {
    // Joints on the body go with it; whoever made them puts them back once the body is in again.
    if (b.body)
        while (b.body->getNumConstraintRefs() > 0) dynamics->removeConstraint(b.body->getConstraintRef(0));
    if (b.inWorld) dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
    for (ColliderState* t : b.triggers) {
        if (t->objectInWorld) dynamics->removeCollisionObject(t->object.get());
        t->objectInWorld = false;
    }
}

void PhysicsScene::placeBody(BodyState& b) {
    // Taken out even for a rebuild, because mass and flags may change and Bullet decides on adding
    // whether a body belongs among the moving ones.
    removeBody(b);
    RigidBody* rb = b.component;
    if (!rb || !rb->isActiveAndEnabled()) {
        // A body that comes back later starts at rest.
        if (b.body) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->clearForces();
        }
        vehiclesChanged = true;
        return;
    }
    buildBody(b);
}

// Works out the shapes relative to the entity and sets principal, the offset from the entity to
// the body's centre of mass.
void PhysicsScene::buildShape(BodyState& b, const Pose& entity) {
    Pose toBody = entity.inverse();
    b.compound.reset();
    if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        b.principal = Pose{};
        return;
    }
    std::vector<Pose> local;
    local.reserve(b.solids.size());
    for (ColliderState* s : b.solids) local.push_back(toBody * entityPose(s->collider->entity()) * s->centre);
    // A lone unrotated shape is used directly. A rotated one takes the compound path, since
    // principal carries no rotation.
    if (b.solids.size() == 1 && isIdentity(local[0].rotation)) {
        b.principal = Pose{local[0].position, Quat(1, 0, 0, 0)};
        return;
    }
    // Several shapes: the body turns about their volume-weighted centre.
    Vec3 centre(0.0f);
    // Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3, so the children end up at -3 and 1
    // around the centre.
    float total = 0.0f;
    for (size_t i = 0; i < local.size(); ++i) {
        float v = volumeOf(*b.solids[i]->shape.shape);
        centre += local[i].position * v;
        total += v;
    }
    b.principal = Pose{centre / total, Quat(1, 0, 0, 0)};
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < local.size(); ++i) {
        Pose child{local[i].position - b.principal.position, local[i].rotation};
        b.compound->addChildShape(child.bt(), b.solids[i]->shape.shape.get());
    }
}

// The btRigidBody is reused across rebuilds, so pointers to it stay valid and its velocity carries
// over.
void PhysicsScene::buildBody(BodyState& b) {
    RigidBody& rb = *b.component;
    Entity& e = rb.entity();
    Pose entity = entityPose(e);
    buildShape(b, entity);
    btCollisionShape* shape = b.compound         ? b.compound.get()
                              : b.solids.empty() ? b.empty.get()
                                                 : b.solids[0]->shape.shape.get();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    b.kinematic = rb.isKinematic_;
    b.layer = e.layer();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Mass goes before applySettings, because Bullet's setGravity turns the acceleration into a
    // force with the mass.
    applyMass(b);
    body.setCenterOfMassTransform((entity * b.principal).bt());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    body.setSleepingThresholds(0.1f, 0.1f);
    applySettings(b);
    // Small bodies sweep instead of jumping through thin walls when they move fast.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    // Half the thinnest side: a body 1 thick sweeps once it moves more than 0.5 in a step, with a
    // sphere of radius 0.4.
    float smallest = std::max(0.0f, std::min({size.x(), size.y(), size.z()}) * 0.5f);
    if (!b.solids.empty() && smallest > 0.0f) {
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    }
    int objFlags = kObjHasBody | kObjBodySolid | (b.kinematic ? 0 : kObjDynamic);
    setUser(body, &b, b.layer, objFlags, b.id);
    dynamics->addRigidBody(&body, int(1u << (b.layer & 31)), int(matrix.mask(b.layer)));
    b.inWorld = true;
    applySettings(b);  // gravity again: adding to the world resets it
    // The component's stored velocities and forces are added on top of what the body already has,
    // then cleared so that the next rebuild doesn't apply them twice. For a kinematic body they
    // are dropped.
    if (!b.kinematic) {
        body.setLinearVelocity(body.getLinearVelocity() + toBt(rb.velocity_));
        body.setAngularVelocity(body.getAngularVelocity() + toBt(rb.angularVelocity_));
        body.applyCentralForce(toBt(rb.force_));
        body.applyTorque(toBt(rb.torque_));
    }
    rb.velocity_ = rb.angularVelocity_ = rb.force_ = rb.torque_ = Vec3(0.0f);
    b.lastEntityPose = entity;
    b.offCentre = !(b.principal == Pose{});
    b.impactVelocity = toVec3(body.getLinearVelocity());
    ++b.generation;
    vehiclesChanged = true;
    placeTriggers(b, entity);
}

// Each trigger is an object of its own with its own layer; the offset saved here lets carryIn move
// it along with the body.
void PhysicsScene::placeTriggers(BodyState& b, const Pose& entity) {
    Pose toBody = entity.inverse();
    for (ColliderState* t : b.triggers) {
        Entity& e = t->collider->entity();
        t->offset = toBody * entityPose(e) * t->centre;
        t->layer = e.layer();
        if (!t->object) t->object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *t->object;
        o.setCollisionShape(t->shape.shape.get());
        o.setWorldTransform((entity * t->offset).bt());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
        setUser(o, t, t->layer, kObjHasBody | kObjTrigger, b.id);
        dynamics->addCollisionObject(&o, int(1u << (t->layer & 31)), int(matrix.mask(t->layer)));
        t->objectInWorld = true;
    }
}

void PhysicsScene::applyMass(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        float mass = b.component->mass_;
        btVector3 inertia(0, 0, 0);
        // With no shape and mass 10, each axis gets 0.4 * 10 * 0.25 = 1; an inertia of 0 would
        // make Bullet ignore torque on the body.
        if (b.compound || !b.solids.empty())
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // no shape: a ball of radius 0.5
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsScene::applySettings(BodyState& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    // Drag slows by 1 / (1 + dt * drag) a step; Bullet's damping is a fraction lost per second.
    auto damping = [this](float drag) {
        // At a step of 0.02 and drag 5, perStep is 1 / 1.1 = 0.909; over 50 steps that leaves
        // about 0.0085, so the damping is 0.9915, and Bullet's per-step share of it comes back to
        // 0.909. Negative drag counts as 0.
        float perStep = 1.0f / (1.0f + fixedStep * std::max(0.0f, drag));
        return std::clamp(1.0f - std::pow(perStep, 1.0f / fixedStep), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
    body.setFriction(rb.friction_);
    int flags = body.getFlags();
    body.setFlags(rb.useGravity_ ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ ? dynamics->getGravity() : btVector3(0, 0, 0));
    uint32_t c = rb.constraints_;
    body.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
}

void PhysicsScene::removeDead() {
    anyDead = false;
    std::erase_if(colliders,
                  [](const std::unique_ptr<ColliderState>& s) { return !s->collider && !s->placed; });
    std::erase_if(bodies, [](const std::unique_ptr<BodyState>& b) { return !b->component && !b->inWorld; });
}

// Bullet filters pairs as they form, so the object is taken out and added again to form them under
// the new layer or matrix.
void PhysicsScene::refilter(btCollisionObject& o, int layer) {
    o.setUserIndex(layer);
    if (auto* body = btRigidBody::upcast(&o); body && (o.getUserIndex2() & kObjBodySolid)) {
        dynamics->removeRigidBody(body);
        dynamics->addRigidBody(body, int(1u << (layer & 31)), int(matrix.mask(layer)));
        applySettings(*static_cast<BodyState*>(o.getUserPointer()));
    } else {
        dynamics->removeCollisionObject(&o);
        dynamics->addCollisionObject(&o, int(1u << (layer & 31)), int(matrix.mask(layer)));
    }
}

void PhysicsScene::refilterAll() {
    for (auto& b : bodies)
        if (b->inWorld) refilter(*b->body, b->layer);
    for (auto& s : colliders)
        if (s->objectInWorld) refilter(*s->object, s->layer);
}

// ---- stepping ---------------------------------------------------------------------------------------

void PhysicsScene::step(float dt) {
    fixedStep = dt;
    flush();
    carryIn(dt);
    // Zero substeps makes Bullet advance by exactly dt once, with no splitting or interpolation.
    dynamics->stepSimulation(dt, 0, dt);
    aabbsStale = true;
    // Entities get their new poses before the callbacks run, so receivers see the step's outcome.
    writeBack();
    collectAndReport();
    // Applies what the callbacks changed, which flush put off while reporting.
    flush();
}

void PhysicsScene::prepareQuery() {
    flush();
    // Bodies move after Bullet last computed their bounds in a step, so a ray could miss them
    // without this.
    if (aabbsStale) dynamics->updateAabbs();
    aabbsStale = false;
}

void PhysicsScene::carryIn(float dt) {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        Entity& e = b.component->entity();
        if (e.layer() != b.layer) {
            b.layer = e.layer();
            refilter(*b.body, b.layer);
        }
        btRigidBody& body = *b.body;
        Pose pose = entityPose(e);
        // lastEntityPose already includes what writeBack wrote, so a difference means that
        // something else moved the entity.
        bool moved = !(pose == b.lastEntityPose);
        // A move of 0.1 in a step of 0.02 counts as a speed of 5 for the reports.
        if (b.kinematic) {
            // Bullet works out the kinematic velocity from this move.
            b.impactVelocity = moved ? (pose.position - b.lastEntityPose.position) / dt : Vec3(0.0f);
            if (moved) body.setWorldTransform((pose * b.principal).bt());
        } else {
            if (moved) {  // moved by code: the body jumps there
                body.setCenterOfMassTransform((pose * b.principal).bt());
                body.activate(true);
            }
            b.impactVelocity = toVec3(body.getLinearVelocity());
        }
        b.lastEntityPose = pose;
        for (ColliderState* t : b.triggers)
            if (t->objectInWorld) t->object->setWorldTransform((pose * t->offset).bt());
    }
    for (auto& sp : colliders) {
        ColliderState& s = *sp;
        if (!s.objectInWorld || s.body) continue;
        Entity& e = s.collider->entity();
        if (e.layer() != s.layer) {
            s.layer = e.layer();
            refilter(*s.object, s.layer);
        }
        Pose pose = entityPose(e);
        if (pose == s.lastEntityPose) continue;
        s.lastEntityPose = pose;
        s.object->setWorldTransform((pose * s.offset).bt());
        dynamics->updateSingleAabb(s.object.get());
    }
}

void PhysicsScene::writeBack() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        // Sleeping bodies haven't moved, and kinematic ones are led by their entity.
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        Entity& e = b.component->entity();
        Pose world = Pose::of(b.body->getWorldTransform());
        // Undoes the centre-of-mass offset: with the centre 3 along x and no rotation, a body at
        // 13 puts the entity at 10.
        writeEntityPose(e, b.offCentre ? world * b.principal.inverse() : world);
        // Read back through the parents instead of storing the pose just written, so rounding
        // doesn't look like a move in the next carryIn.
        b.lastEntityPose = entityPose(e);
    }
    for (auto& v : vehicles) {
        if (!v->vehicle) continue;
        for (size_t i = 0; i < v->component->wheels.size(); ++i) {
            Entity* visual = v->component->wheels[i].visual.get();
            // The component's wheel list can be longer than the built vehicle's, so the index is
            // checked against both.
            if (!visual || static_cast<int>(i) >= v->vehicle->getNumWheels()) continue;
            v->vehicle->updateWheelTransform(static_cast<int>(i), true);
            writeEntityPose(*visual,
                            Pose::of(v->vehicle->getWheelInfo(static_cast<int>(i)).m_worldTransform));
        }
    }
}

}  // namespace vb
