/*
 * Runs wheeled vehicles on Bullet's raycast vehicle. The component holds settings and controls,
 * while the scene owns a VehicleState for each one and builds the Bullet objects in it.
 * Activation, rebuild and destruction only mark that state dirty; placeVehicles later removes,
 * builds or drops the vehicle to match. Controls skip this route and go straight to the wheels
 * when a vehicle exists. The wheel queries read Bullet's own data and fall back to fixed values
 * without it.
 */
#include "platform/physics/RaycastVehicle.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsInternal.h"

namespace vb {

// Suspension rays: they skip triggers and the vehicle's own body, and follow the collision matrix.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    // Keeps references only, so world, matrix and chassis must outlive it. It is replaced together
    // with the vehicle whenever the chassis body changes.
    VehicleRaycaster(btDiscreteDynamicsWorld& world, const CollisionMatrix& matrix,
                     const btRigidBody& chassis)
        : world_(world), matrix_(matrix), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Filtered : btCollisionWorld::ClosestRayResultCallback {
            Filtered(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            // Stands in for Bullet's group and mask test. The user indices carry the layer, the
            // flags and the owner in that order, and an equal owner means the ray has met its own
            // vehicle.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if ((o->getUserIndex2() & kObjTrigger) || o->getUserIndex3() == owner) return false;
                return matrix->collides(layer, o->getUserIndex());
            }
            const CollisionMatrix* matrix = nullptr;
            int owner = 0;
            int layer = 0;
        };
        Filtered ray(from, to);
        ray.matrix = &matrix_;
        ray.owner = chassis_.getUserIndex3();
        ray.layer = chassis_.getUserIndex();
        world_.rayTest(from, to, ray);
        // Null tells Bullet that the wheel hangs in the air.
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        // Bullet gets the suspension length from this fraction. With rest length 0.3 and radius
        // 0.35 the ray is 0.65 long, so a hit at 0.8 leaves 0.52 - 0.35 = 0.17 before clamping to
        // the travel.
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btDiscreteDynamicsWorld& world_;
    const CollisionMatrix& matrix_;
    const btRigidBody& chassis_;
};

VehicleState::~VehicleState() = default;

void WheelSettings::describe(RecordInfo<WheelSettings>& r) {
    r.field("position", &WheelSettings::position)
        .field("radius", &WheelSettings::radius)
        .field("suspensionRestLength", &WheelSettings::suspensionRestLength)
        .field("steered", &WheelSettings::steered)
        .field("powered", &WheelSettings::powered)
        .field("braked", &WheelSettings::braked)
        .field("visual", &WheelSettings::visual);
}

void RaycastVehicle::describe(TypeInfo<RaycastVehicle>& t) {
    t.field("wheels", &RaycastVehicle::wheels)
        .field("suspensionStiffness", &RaycastVehicle::suspensionStiffness)
        .field("suspensionCompression", &RaycastVehicle::suspensionCompression)
        .field("suspensionDamping", &RaycastVehicle::suspensionDamping)
        .field("maxSuspensionTravel", &RaycastVehicle::maxSuspensionTravel)
        .field("maxSuspensionForce", &RaycastVehicle::maxSuspensionForce)
        .field("frictionSlip", &RaycastVehicle::frictionSlip)
        .field("rollInfluence", &RaycastVehicle::rollInfluence)
        .method("Rebuild", &RaycastVehicle::rebuild);
}

RaycastVehicle::~RaycastVehicle() {
    // onDestroy clears state_, so this acts only if the component goes away without that call.
    if (state_)
        if (PhysicsScene* s = existingSceneOf(engine())) s->vehicleChanged(*this, true);
}

void RaycastVehicle::onActivate() {
    if (PhysicsScene* s = sceneOf(engine())) s->vehicleChanged(*this, false);
}
// Goes through the same call as activation; placeVehicles sees that the component is inactive and
// takes the vehicle out.
void RaycastVehicle::onDeactivate() {
    if (PhysicsScene* s = sceneOf(engine())) s->vehicleChanged(*this, false);
}
void RaycastVehicle::onDestroy() {
    if (PhysicsScene* s = sceneOf(engine())) s->vehicleChanged(*this, true);
}
// Needed after changing suspension values or wheel geometry, which are copied into Bullet when the
// vehicle is built. The steered, powered and braked flags are read again whenever a control is
// set.
void RaycastVehicle::rebuild() {
    if (PhysicsScene* s = sceneOf(engine())) s->vehicleChanged(*this, false);
}

// The value is stored first, so one set before the vehicle exists is not lost: buildVehicle
// applies it.
void RaycastVehicle::engineForce(float force) {
    engineForce_ = force;
    if (state_) PhysicsScene::applyControls(*state_);
}
void RaycastVehicle::brake(float force) {
    // A negative force counts as no braking.
    brake_ = std::max(0.0f, force);
    if (state_) PhysicsScene::applyControls(*state_);
}
void RaycastVehicle::steering(float degrees) {
    steering_ = degrees;
    if (state_) PhysicsScene::applyControls(*state_);
}

// Bullet takes the length of the chassis's whole velocity and makes it negative when the vehicle
// moves backward.
float RaycastVehicle::speedKmh() const {
    return state_ && state_->vehicle ? state_->vehicle->getCurrentSpeedKmHour() : 0.0f;
}
float RaycastVehicle::forwardSpeed() const {
    return speedKmh() / 3.6f;
}

bool RaycastVehicle::wheelOnGround(int wheel) const {
    if (!state_ || !state_->vehicle || wheel < 0 || wheel >= state_->vehicle->getNumWheels()) return false;
    return state_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float RaycastVehicle::suspensionLength(int wheel) const {
    if (!state_ || !state_->vehicle || wheel < 0 || wheel >= state_->vehicle->getNumWheels()) return 0.0f;
    return state_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
}

float RaycastVehicle::wheelSkid(int wheel) const {
    // In Bullet 1 means full grip and lower values mean sliding, so a missing wheel reads as not
    // skidding.
    if (!state_ || !state_->vehicle || wheel < 0 || wheel >= state_->vehicle->getNumWheels()) return 1.0f;
    return state_->vehicle->getWheelInfo(wheel).m_skidInfo;
}

// ---- in the world -----------------------------------------------------------------------------------

void PhysicsScene::vehicleChanged(RaycastVehicle& v, bool destroyed) {
    // The state is made on the first change. A component destroyed before that has nothing to
    // clean up.
    if (!v.state_) {
        if (destroyed) return;
        auto s = std::make_unique<VehicleState>();
        s->component = &v;
        v.state_ = s.get();
        vehicles.push_back(std::move(s));
    }
    v.state_->dirty = true;
    // Only the links are cut here. The state stays in the list without a component until
    // placeVehicles has taken its vehicle out of the world.
    if (destroyed) {
        v.state_->component = nullptr;
        v.state_ = nullptr;
    }
    vehiclesChanged = true;
}

void PhysicsScene::applyControls(VehicleState& v) {
    if (!v.vehicle || !v.component) return;
    const RaycastVehicle& c = *v.component;
    // The wheel list may have been edited since the build, so only indices valid on both sides are
    // used.
    int n = std::min(v.vehicle->getNumWheels(), static_cast<int>(c.wheels.size()));
    for (int i = 0; i < n; ++i) {
        const WheelSettings& w = c.wheels[i];
        // Each powered wheel gets the full force, not a share: 1000 on two powered wheels pushes
        // with 2000. Writing zero to the others clears what they had before a flag changed.
        v.vehicle->applyEngineForce(w.powered ? c.engineForce_ : 0.0f, i);
        v.vehicle->setBrake(w.braked ? c.brake_ : 0.0f, i);
        v.vehicle->setSteeringValue(w.steered ? glm::radians(c.steering_) : 0.0f, i);
    }
}

void PhysicsScene::placeVehicles() {
    vehiclesChanged = false;
    for (auto& vp : vehicles) {
        VehicleState& v = *vp;
        RaycastVehicle* c = v.component;
        BodyState* chassis = nullptr;
        if (c && c->isActiveAndEnabled()) {
            RigidBody* rb = c->entity().getComponent<RigidBody>();
            chassis = rb ? liveBody(*rb) : nullptr;
            // Tied to the dirty flag, so the message comes once per change and not on every pass.
            if (!rb && v.dirty)
                log("RaycastVehicle on \"" + c->entity().name() + "\" needs a RigidBody on its entity");
        }
        // The generation is compared as well as the pointer, because a body can be rebuilt within
        // the same BodyState, leaving the vehicle tied to the old one.
        bool current =
            v.vehicle && chassis && chassis == v.chassis && chassis->generation == v.builtGeneration;
        if (current && !v.dirty) continue;
        // The world and the vehicle hold plain pointers, so the action leaves the world first,
        // then the vehicle goes, then the raycaster it uses.
        if (v.vehicle) dynamics->removeAction(v.vehicle.get());
        v.vehicle.reset();
        v.raycaster.reset();
        v.chassis = nullptr;
        v.dirty = false;
        if (chassis) buildVehicle(v, *chassis);
    }
    // Runs after the loop, once vehicles of destroyed components are out of the world.
    std::erase_if(vehicles, [](const std::unique_ptr<VehicleState>& v) { return !v->component; });
}

void PhysicsScene::buildVehicle(VehicleState& v, BodyState& chassis) {
    const RaycastVehicle& c = *v.component;
    btRaycastVehicle::btVehicleTuning& t = v.tuning;
    t.m_suspensionStiffness = c.suspensionStiffness;
    t.m_suspensionCompression = c.suspensionCompression;
    t.m_suspensionDamping = c.suspensionDamping;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    t.m_maxSuspensionTravelCm = c.maxSuspensionTravel * 100.0f;
    t.m_frictionSlip = c.frictionSlip;
    t.m_maxSuspensionForce = c.maxSuspensionForce;
    v.raycaster = std::make_unique<VehicleRaycaster>(*dynamics, matrix, *chassis.body);
    v.vehicle = std::make_unique<btRaycastVehicle>(t, chassis.body.get(), v.raycaster.get());
    // Right, up and forward are the x, y and z axes.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    // A sleeping chassis would not respond to engine force, so it is kept awake.
    chassis.body->forceActivationState(DISABLE_DEACTIVATION);
    Vec3 scale = lossyScale(c.entity());
    for (const WheelSettings& w : c.wheels) {
        // Wheel positions are given from the entity's origin, but Bullet measures from the body's
        // own. With scale 1 and an offset of (0, -0.3, 0), a wheel at (0.8, 0, 1.2) mounts at
        // (0.8, 0.3, 1.2).
        Vec3 mount = w.position * scale - chassis.principal.position;
        btWheelInfo& info = v.vehicle->addWheel(toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w.suspensionRestLength, w.radius, t, w.steered);
        // Roll influence is not part of the tuning passed to addWheel, so it is set on each wheel
        // afterwards.
        info.m_rollInfluence = c.rollInfluence;
    }
    dynamics->addAction(v.vehicle.get());
    v.chassis = &chassis;
    v.builtGeneration = chassis.generation;
    // Has to follow the wheels, since it sets values per wheel. It carries the current throttle,
    // brake and steering over a rebuild.
    applyControls(v);
}

}  // namespace vb
