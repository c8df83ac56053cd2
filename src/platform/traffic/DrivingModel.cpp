/*
 * Turns the driver's inputs into forces on a ray-cast vehicle and its rigid body at each physics
 * step, and into sound and a visual lean at each frame. The step measures the signed forward speed
 * first, then drives, steers and steadies the vehicle, and ends with the turret and the skid
 * measure. The frame callback shows what the step left behind, such as lean, skid and engine
 * speed.
 */
#include "platform/traffic/DrivingModel.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"

namespace vb {

void DrivingModel::describe(TypeInfo<DrivingModel>& t) {
    t.field("kind", &DrivingModel::kind)
        .field("engine", &DrivingModel::engine)
        .field("maxBrakeForce", &DrivingModel::maxBrakeForce)
        .field("handbrakeForce", &DrivingModel::handbrakeForce)
        .field("maxSteerAngle", &DrivingModel::maxSteerAngle)
        .field("highSpeedSteerAngle", &DrivingModel::highSpeedSteerAngle)
        .field("steerFadeSpeed", &DrivingModel::steerFadeSpeed)
        .field("steerRate", &DrivingModel::steerRate)
        .field("antiRoll", &DrivingModel::antiRoll)
        .field("downforce", &DrivingModel::downforce)
        .field("maxSpeed", &DrivingModel::maxSpeed)
        .field("balanceStiffness", &DrivingModel::balanceStiffness)
        .field("balanceDamping", &DrivingModel::balanceDamping)
        .field("maxLean", &DrivingModel::maxLean)
        .field("leanVisual", &DrivingModel::leanVisual)
        .field("pivotRate", &DrivingModel::pivotRate)
        .field("turnRate", &DrivingModel::turnRate)
        .field("tankTurnFadeSpeed", &DrivingModel::tankTurnFadeSpeed)
        .field("turret", &DrivingModel::turret)
        .field("turretSpeed", &DrivingModel::turretSpeed)
        .field("openDoorSound", &DrivingModel::openDoorSound)
        .field("closeDoorSound", &DrivingModel::closeDoorSound)
        .field("engineSound", &DrivingModel::engineSound)
        .field("skidSound", &DrivingModel::skidSound)
        .field("engineIdlePitch", &DrivingModel::engineIdlePitch)
        .field("engineTopPitch", &DrivingModel::engineTopPitch)
        .field("engineOn", &DrivingModel::engineOn)
        .method("PlayOpenDoor", &DrivingModel::PlayOpenDoor)
        .method("PlayCloseDoor", &DrivingModel::PlayCloseDoor);
}

void DrivingModel::PlayOpenDoor() {
    if (AudioSource* s = openDoorSound.get()) s->play();
}
void DrivingModel::PlayCloseDoor() {
    if (AudioSource* s = closeDoorSound.get()) s->play();
}

void DrivingModel::aimAt(const Vec3& worldPoint) {
    // Nothing clears this flag, so the turret keeps tracking the last point, which stays fixed in
    // the world while the vehicle moves.
    aiming_ = true;
    aimPoint_ = worldPoint;
}

void DrivingModel::onFirstRun() {
    // Starting from the yaw the turret was placed with makes the first aim swing from there, not
    // from zero.
    if (Entity* t = turret.get()) turretYaw_ = t->transform().localEulerAngles().y;
}

float DrivingModel::wheelRadius(const RaycastVehicle& v) const {
    // The gearbox works with a single radius, so the first powered wheel stands for the others.
    for (const WheelSettings& w : v.wheels)
        if (w.powered) return w.radius;
    return v.wheels.empty() ? 0.4f : v.wheels.front().radius;
}

int DrivingModel::poweredWheels(const RaycastVehicle& v) const {
    // At least one, because driveWheels divides by this count.
    return std::max(1,
                    int(std::count_if(v.wheels.begin(), v.wheels.end(), [](auto& w) { return w.powered; })));
}

void DrivingModel::onPhysicsStep() {
    auto* v = entity().getComponent<RaycastVehicle>();
    auto* body = entity().getComponent<RigidBody>();
    if (!v || !body) return;
    float dt = Time::fixedDeltaTime();
    // Projected on the forward axis, so sideways sliding does not count and reversing is negative.
    // It is set before the helpers because they read it.
    speed_ = glm::dot(body->velocity(), transform().forward());
    driveWheels(*v, *body, dt);
    if (kind == DrivingKind::Tank)
        steerTracks(*body, dt);
    else
        steerWheels(*v, dt);
    if (kind == DrivingKind::Motorbike)
        balance(*body, dt);
    else
        applyAntiRoll(*v, *body);
    // With the default factor of 1.5 this is 600 N at 20 m/s and 2400 N at 40 m/s.
    body->addForce(-transform().up() * downforce * speed_ * speed_);
    aimTurret(dt);
    skid_ = 0.0f;
    for (int i = 0; i < v->wheelCount(); ++i)
        if (v->wheelOnGround(i)) skid_ = std::max(skid_, 1.0f - v->wheelSkid(i));
}

void DrivingModel::driveWheels(RaycastVehicle& v, RigidBody& body, float dt) {
    float thr = engineOn ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    float brk = std::clamp(brake, 0.0f, 1.0f);
    // Brake held near a standstill means "back up": it becomes the throttle of the reverse gear.
    bool reverseWanted = engineOn && brk > 0.0f && thr <= 0.0f && (speed_ < 1.0f || gearbox_.gear() == 0);
    // In reverse the brake pedal is the throttle, so brake 0.6 at rest drives backwards with 0.6.
    // The value stays positive; the gearbox gives the force its sign.
    float drive = reverseWanted ? brk : thr;
    if (std::abs(speed_) > maxSpeed) drive = 0.0f;
    float force = gearbox_.update(engine, speed_, wheelRadius(v), drive, reverseWanted, dt);
    // The gearbox returns the force for the whole vehicle, which is split evenly over the powered
    // wheels.
    v.engineForce(force / float(poweredWheels(v)));

    float brakeForce = 0.0f;
    if (!reverseWanted) brakeForce = brk * maxBrakeForce;
    // Moving against the chosen direction: the throttle brakes first.
    if (thr > 0.0f && speed_ < -1.0f) brakeForce = std::max(brakeForce, thr * maxBrakeForce);
    // Brake sources combine by maximum, not by sum: full brake plus handbrake gives 160 with the
    // defaults, not 240.
    if (handbrake) brakeForce = std::max(brakeForce, handbrakeForce);
    // Nobody on the pedals at a crawl: the car is held until the driver asks to move again.
    if (drive > 0.0f)
        holding_ = false;
    else if (std::abs(speed_) < 0.5f)
        holding_ = true;
    // The hold is latched: once set below 0.5 m/s it lasts until drive turns positive, even if a
    // push moves the vehicle faster than that.
    if (holding_) brakeForce = std::max(brakeForce, maxBrakeForce);
    v.brake(brakeForce);
    if ((holding_ || handbrake) && std::abs(speed_) < 0.3f) holdStill(v, body);
}

// Tyres on braked wheels grip statically: the ray-cast wheels only know sliding friction, which lets a
// braked car creep down a slope, so at a standstill gravity along the ground is cancelled outright.
void DrivingModel::holdStill(RaycastVehicle& v, RigidBody& body) {
    // With a wheel in the air the vehicle must stay free to tip or fall, so nothing is cancelled.
    for (int i = 0; i < v.wheelCount(); ++i)
        if (!v.wheelOnGround(i)) return;
    Vec3 n = transform().up();
    Vec3 vel = body.velocity();
    // Keeps just the velocity along the vehicle's up axis, so sliding stops but the suspension can
    // still settle.
    body.velocity(n * glm::dot(vel, n));
    Vec3 g = PhysicsWorld::of(Component::engine())->gravity();
    // Reverses the part of gravity that lies along the ground. On a 10 degree slope that part is
    // about 1.7 m/s², so a 1000 kg car gets about 1700 N uphill.
    body.addForce(-(g - n * glm::dot(g, n)) * body.mass());
}

void DrivingModel::steerWheels(RaycastVehicle& v, float dt) {
    // The floor of 1 avoids a division by zero. With the defaults, 15 m/s gives a fade of 0.5 and
    // a steering limit of 21 degrees, halfway between 35 and 7.
    float fade = math::clamp01(std::abs(speed_) / std::max(1.0f, steerFadeSpeed));
    float limit = math::lerp(maxSteerAngle, highSpeedSteerAngle, fade);
    float target = std::clamp(steer, -1.0f, 1.0f) * limit;
    steerAngle_ = math::moveTowards(steerAngle_, target, steerRate * dt);
    v.steering(steerAngle_);
}

void DrivingModel::steerTracks(RigidBody& body, float dt) {
    // One yaw rate over the whole speed range, fading smoothly from pivoting to a moving turn.
    float fade = math::clamp01(std::abs(speed_) / std::max(0.1f, tankTurnFadeSpeed));
    float rate = math::lerp(pivotRate, turnRate, fade);
    float direction = speed_ < -0.5f ? -1.0f : 1.0f;  // reversing tanks turn like reversing cars
    float target = glm::radians(std::clamp(steer, -1.0f, 1.0f) * rate * direction);
    // The change is limited to 180 degrees per second for each second, or 3.6 in a 0.02 s step, so
    // the turn builds up smoothly.
    yawRate_ = math::moveTowards(yawRate_, target, glm::radians(180.0f) * dt);
    Vec3 w = body.angularVelocity();
    Vec3 up = transform().up();
    float current = glm::dot(w, up);
    // Replaces just the spin about the tank's own up axis; pitch and roll caused by the ground are
    // kept.
    body.angularVelocity(w + up * (yawRate_ - current));
    // For a tank, steerAngle() therefore reports a yaw rate in degrees per second, not a wheel
    // angle.
    steerAngle_ = glm::degrees(yawRate_);
}

void DrivingModel::balance(RigidBody& body, float dt) {
    Vec3 fwd = transform().forward();
    Vec3 up = transform().up();
    // Roll about the bike's own forward axis, and how fast it changes.
    Vec3 flatRight = glm::cross(Vec3(0, 1, 0), fwd);
    // When the bike points almost straight up or down there is no level right axis to measure roll
    // against, so the step leaves torque and lean alone.
    if (glm::length(flatRight) < 1e-3f) return;
    flatRight = glm::normalize(flatRight);
    // The up axis's share along the level right axis is the sine of the roll, positive when tipped
    // right. The clamp keeps rounding from pushing asin out of its range.
    float roll = std::asin(std::clamp(glm::dot(up, flatRight), -1.0f, 1.0f));
    // Spinning about +forward tips the top to the left, so the roll angle falls as that spin grows.
    float rollRate = -glm::dot(body.angularVelocity(), fwd);
    // A spring and a damper. With the defaults, 0.1 radians of roll to the right and no spin give
    // +20, which tips the top back to the left.
    float correction = balanceStiffness * roll + balanceDamping * rollRate;
    body.addTorque(fwd * correction, ForceMode::Acceleration);
    // The rider's lean follows the turn's lateral acceleration.
    float yawRate = glm::dot(body.angularVelocity(), Vec3(0, 1, 0));
    // The lean at which gravity balances the turn: 10 m/s at 0.5 radians per second gives about 27
    // degrees. It moves just the visual, not the body.
    float target = -glm::degrees(std::atan(speed_ * yawRate / 9.81f));
    lean_ = math::moveTowards(lean_, std::clamp(target, -maxLean, maxLean), 90.0f * dt);
}

void DrivingModel::applyAntiRoll(RaycastVehicle& v, RigidBody& body) {
    // Wheels that share an axle (same mount z, opposite sides) resist leaning apart.
    for (int a = 0; a < v.wheelCount(); ++a)
        for (int b = a + 1; b < v.wheelCount(); ++b) {
            const WheelSettings& wa = v.wheels[a];
            const WheelSettings& wb = v.wheels[b];
            // A wheel on the centre line gives a product of zero and is never paired.
            if (std::abs(wa.position.z - wb.position.z) > 0.05f || wa.position.x * wb.position.x >= 0.0f)
                continue;
            if (!v.wheelOnGround(a) || !v.wheelOnGround(b)) continue;
            // If wheel a hangs 0.05 m longer than b, the default 16000 gives 800 N down at a and
            // 800 N up at b. The two cancel as a push and act as a roll.
            float diff = (v.suspensionLength(a) - v.suspensionLength(b)) * antiRoll;
            Vec3 up = transform().up();
            body.addForceAtPosition(-up * diff, transform().transformPoint(wa.position));
            body.addForceAtPosition(up * diff, transform().transformPoint(wb.position));
        }
}

void DrivingModel::aimTurret(float dt) {
    Entity* t = turret.get();
    if (!t || !aiming_) return;
    // The turret's local position is subtracted in the vehicle's space, so the turret has to be a
    // direct child of the vehicle.
    Vec3 local = transform().inverseTransformPoint(aimPoint_) - t->transform().localPosition();
    // A point straight above or below the pivot has no heading, so the turret keeps its yaw.
    if (std::abs(local.x) + std::abs(local.z) < 1e-3f) return;
    float want = glm::degrees(std::atan2(local.x, local.z));
    // The sum is not wrapped, so turretYaw_ can run past 180 degrees.
    turretYaw_ += std::clamp(math::deltaAngle(turretYaw_, want), -turretSpeed * dt, turretSpeed * dt);
    t->transform().localRotation(math::euler(0.0f, turretYaw_, 0.0f));
}

void DrivingModel::onFrame() {
    if (Entity* l = leanVisual.get()) l->transform().localRotation(math::euler(0.0f, 0.0f, lean_));
    updateSounds();
}

void DrivingModel::updateSounds() {
    if (AudioSource* e = engineSound.get()) {
        e->mute = !engineOn;
        float share = math::inverseLerp(engine.idleRpm, engine.maxRpm, gearbox_.rpm());
        e->pitch = math::lerp(engineIdlePitch, engineTopPitch, share);
        if (engineOn && !e->isPlaying()) e->play();
    }
    if (AudioSource* s = skidSound.get()) {
        // Slip at a crawl stays silent: both the skid and the speed must pass their thresholds.
        bool skidding = skid_ > 0.3f && std::abs(speed_) > 2.0f;
        s->volume = math::clamp01(skid_);
        if (skidding && !s->isPlaying()) s->play();
        if (!skidding && s->isPlaying()) s->stop();
    }
}

}  // namespace vb
