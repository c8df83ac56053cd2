#include "platform/traffic/TrafficDriver.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/DrivingModel.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/traffic/VehicleInputHub.h"

namespace vb {

namespace {
constexpr float kStopLineMargin = 1.0f;  // front bumper this far before the line
constexpr float kExitRoomNeeded = 9.0f;  // a junction is entered only if its exit has this much room
}  // namespace

void TrafficDriver::describe(TypeInfo<TrafficDriver>& t) {
    t.field("status", &TrafficDriver::status)
        .field("speedFactor", &TrafficDriver::speedFactor)
        .field("followDistance", &TrafficDriver::followDistance)
        .field("headway", &TrafficDriver::headway)
        .field("comfortBrake", &TrafficDriver::comfortBrake)
        .field("hardBrake", &TrafficDriver::hardBrake)
        .field("castRadius", &TrafficDriver::castRadius)
        .field("obstacleLayers", &TrafficDriver::obstacleLayers)
        .field("blockedSeconds", &TrafficDriver::blockedSeconds)
        .field("reverseSeconds", &TrafficDriver::reverseSeconds)
        .field("castInterval", &TrafficDriver::castInterval)
        .field("wheelbase", &TrafficDriver::wheelbase)
        .field("halfLength", &TrafficDriver::halfLength)
        .field("siren", &TrafficDriver::siren)
        .method("StopChase", &TrafficDriver::stopChase);
}

void TrafficDriver::onCreate() {
    random_.reseed(Random::shared().nextU32() + 1);
    // Spread the casts of all drivers over the steps; the turn picker's draws stay as they were.
    static int spread = 0;
    castWait_ = spread++ % std::max(1, castInterval);
}

void TrafficDriver::chase(const Vec3& position) {
    chasing_ = true;
    chaseTarget_ = position;
    if (AudioSource* s = siren.get(); s && !s->isPlaying()) s->play();
}

void TrafficDriver::stopChase() {
    chasing_ = false;
    if (AudioSource* s = siren.get()) s->stop();
}

void TrafficDriver::placeOnLane(int lane, float s) {
    lane_ = lane;
    s_ = s;
    next_ = -1;
}

void TrafficDriver::leaveNetwork() {
    if (reportedLane_ < 0) return;
    if (TrafficNetwork* net = TrafficNetwork::find(engine())) net->leave(this, reportedLane_);
    reportedLane_ = -1;
}
void TrafficDriver::onDeactivate() {
    leaveNetwork();
}
void TrafficDriver::onDestroy() {
    leaveNetwork();
}

void TrafficDriver::onPhysicsStep() {
    auto* m = entity().getComponent<DrivingModel>();
    if (!m) return;
    float dt = Time::fixedDeltaTime();
    m->engineOn = status != VehicleStatus::EmptyOff;
    switch (status) {
        case VehicleStatus::AI:
        case VehicleStatus::PoliceCar:
            if (TrafficNetwork* net = TrafficNetwork::find(engine())) driveByAI(*m, *net, dt);
            break;
        case VehicleStatus::Player:
            leaveNetwork();
            driveByPlayer(*m);
            break;
        default:  // nobody at the wheel: the parking hold of the model keeps it still
            leaveNetwork();
            m->throttle = 0.0f;
            m->brake = 0.0f;
            m->steer = 0.0f;
            m->handbrake = status == VehicleStatus::EmptyOff;
            break;
    }
    updateDashboard(*m);
}

void TrafficDriver::driveByPlayer(DrivingModel& m) {
    // Without a hub in the scene, whoever holds the model writes its inputs directly.
    VehicleInputHub* hub = VehicleInputHub::find(engine());
    if (!hub) return;
    m.throttle = hub->throttle();
    m.brake = hub->brake();
    m.steer = hub->steer();
    m.handbrake = hub->handbrake();
}

void TrafficDriver::updateDashboard(const DrivingModel& m) {
    const Gearbox& g = m.gearbox();
    speed = std::abs(m.speedKmh());
    currentGear = g.gear();
    automaticGear = true;
    neutralGear = g.neutral();
    motorRevolutions = g.rpm();
    powerShift = std::clamp(g.load() * 100.0f, 0.0f, 100.0f);
}

// ---- the traffic AI ---------------------------------------------------------------------------------

int TrafficDriver::pickNext(const TrafficNetwork& net, const Lane& lane) {
    if (lane.to.empty()) return -1;
    // Prefer exits that exist; a turn is chosen at random, like a driver with somewhere to be.
    std::vector<int> options;
    for (int id : lane.to)
        if (net.lane(id)) options.push_back(id);
    if (options.empty()) return -1;
    return options[size_t(random_.range(0, int(options.size())))];
}

void TrafficDriver::followLanes(TrafficNetwork& net, const Vec3& pos) {
    const Lane* l = net.lane(lane_);
    if (!l) {
        LanePosition lp = net.nearest(pos, true);
        if (lp.lane < 0) return;
        lane_ = lp.lane;
        l = net.lane(lane_);
        next_ = -1;
    }
    if (next_ < 0 || !net.lane(next_)) next_ = pickNext(net, *l);
    LanePosition lp = net.project(*l, pos);
    // Past the end of this lane: carry on along the chosen next one.
    while (lp.s >= net.length(*l) - 0.3f && next_ >= 0) {
        const Lane* n = net.lane(next_);
        LanePosition np = net.project(*n, pos);
        if (np.s <= 0.0f && np.distance > lp.distance) break;
        lane_ = next_;
        l = n;
        lp = np;
        next_ = pickNext(net, *l);
    }
    s_ = lp.s;
    laneError_ = lp.distance;
}

Vec3 TrafficDriver::pointAhead(const TrafficNetwork& net, float distance) const {
    const Lane* l = net.lane(lane_);
    float s = s_ + distance;
    if (s > net.length(*l)) {
        if (const Lane* n = net.lane(next_))
            return net.pointAt(*n, std::min(s - net.length(*l), net.length(*n)));
    }
    return net.pointAt(*l, std::min(s, net.length(*l)));
}

// Lane speed, slowed for the bend ahead, and stopping at the lane's end when it may not go on.
float TrafficDriver::laneSpeed(const TrafficNetwork& net, float speedNow) const {
    const Lane* l = net.lane(lane_);
    const Lane* n = net.lane(next_);
    float limit = l->speedLimit * speedFactor;
    float toEnd = net.length(*l) - s_;
    if (n)
        limit = std::min(limit, std::max(n->speedLimit * speedFactor, std::sqrt(2.0f * comfortBrake * toEnd) +
                                                                          n->speedLimit * speedFactor));
    Vec3 d0 = net.directionAt(*l, s_);
    Vec3 a = pointAhead(net, 6.0f), b = pointAhead(net, 18.0f);
    Vec3 d1 = b - a;
    if (glm::length(d1) > 1e-3f) {
        float bend = math::angle(d0, glm::normalize(d1));
        limit = std::min(limit, math::lerp(limit, 5.0f, math::clamp01(bend / 90.0f)));
    }
    if (!mayEnter(net, *l, speedNow)) {
        float room = std::max(0.0f, toEnd - halfLength - kStopLineMargin);
        limit = std::min(limit, std::sqrt(2.0f * comfortBrake * room) * (room > 0.3f ? 1.0f : 0.0f));
    }
    return limit;
}

bool TrafficDriver::mayEnter(const TrafficNetwork& net, const Lane& from, float speedNow) const {
    if (status == VehicleStatus::PoliceCar && chasing_) return true;
    const Lane* n = net.lane(next_);
    if (!n) return false;            // dead end: stop at its end
    if (from.junction) return true;  // already inside
    float toLine = net.length(from) - s_ - halfLength;
    SignalState sig = net.signal(from);
    if (sig == SignalState::Red) return false;
    // Amber: go only when too close to stop even braking hard; anyone further back stops.
    if (sig == SignalState::Amber && toLine > speedNow * speedNow / (2.0f * hardBrake)) return false;
    if (n->junction && !n->to.empty()) {
        // Keep the box clear: the exit must have room for us.
        if (net.roomAtStart(n->to.front()) < kExitRoomNeeded) return false;
        // Nobody standing still inside the junction.
        if (const Junction* j = net.junction(net.junctionOf(n->id)))
            for (int id : j->lanes)
                for (const auto& o : net.occupants(id))
                    if (o.driver != this && std::abs(o.speed) < 1.0f) return false;
    }
    return true;
}

float TrafficDriver::obstacleSpeed(TrafficNetwork& net, float speedNow, const Vec3& heading, bool& castHit) {
    auto speedFor = [&](float free) {
        free = std::max(0.0f, free);
        return std::min(std::sqrt(2.0f * comfortBrake * free), free / std::max(0.1f, headway));
    };
    float limit = 1.0e9f;
    // The car ahead on my lane, then on the lane I am heading into.
    const Lane* l = net.lane(lane_);
    std::optional<float> gap = net.gapAhead(lane_, s_, this);
    if (!gap && next_ >= 0) {
        if (auto g = net.gapAhead(next_, -1.0f, this)) gap = net.length(*l) - s_ + *g + 1.0f;
    }
    if (gap) limit = speedFor(*gap - followDistance);
    castAhead(speedNow, heading);
    castHit = castHolds_;
    if (castDistance_ >= 0.0f) limit = std::min(limit, speedFor(castDistance_ - 1.5f));
    return limit;
}

// Whatever else stands in the way: pedestrians, the player, cars that are not in traffic. The sweep
// is the dearest query the AI makes, so it runs every castInterval steps; in between, the last hit
// is carried closer by the distance driven since, so the driver never brakes later than it should.
void TrafficDriver::castAhead(float speedNow, const Vec3& heading) {
    if (castWait_ > 0) {
        --castWait_;
        if (castDistance_ >= 0.0f)
            castDistance_ = std::max(0.0f, castDistance_ - std::abs(speedNow) * Time::fixedDeltaTime());
        return;
    }
    castWait_ = std::max(0, castInterval - 1);
    castDistance_ = -1.0f;
    castHolds_ = false;
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (!world) return;
    Vec3 from =
        transform().position() + Vec3(0, 0.8f, 0) + transform().forward() * (halfLength + castRadius + 0.2f);
    // Reach for one more step of travel, so the hit is still ahead of us until the next cast.
    float reach = 4.0f + std::abs(speedNow) * (1.6f + Time::fixedDeltaTime() * float(castWait_));
    // The nearest hit only: the cast starts ahead of our own bumper, so it cannot be us.
    auto hit =
        world->sphereCast(from, castRadius, heading, reach, uint32_t(obstacleLayers), QueryTriggers::Ignore);
    Entity* e = hit ? hit->entity() : nullptr;
    if (!e || &e->root() == &entity().root()) return;
    castDistance_ = hit->distance;
    // Traffic ahead moves on by itself; anything else may hold us for good.
    auto* other = e->root().getComponent<TrafficDriver>();
    castHolds_ = !other || (other->status != VehicleStatus::AI && other->status != VehicleStatus::PoliceCar);
}

void TrafficDriver::steerTowards(DrivingModel& m, const Vec3& target, float speedNow) {
    Vec3 local = transform().inverseTransformPoint(target);
    float lookahead = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    float alpha = std::atan2(local.x, std::max(0.01f, local.z));
    if (m.kind == DrivingKind::Tank) {
        m.steer = std::clamp(glm::degrees(alpha) / 30.0f, -1.0f, 1.0f);
        return;
    }
    // Pure pursuit: the wheel angle that puts the car on an arc through the target.
    float wheel = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / lookahead));
    float fade = math::clamp01(std::abs(speedNow) / std::max(1.0f, m.steerFadeSpeed));
    float limit = math::lerp(m.maxSteerAngle, m.highSpeedSteerAngle, fade);
    m.steer = std::clamp(wheel / std::max(1.0f, limit), -1.0f, 1.0f);
}

void TrafficDriver::driveByAI(DrivingModel& m, TrafficNetwork& net, float dt) {
    Vec3 pos = transform().position();
    float v = m.forwardSpeed();
    followLanes(net, pos);
    const Lane* l = net.lane(lane_);
    if (!l) {
        m.throttle = 0.0f;
        m.brake = 1.0f;
        return;
    }
    net.report(this, reportedLane_, lane_, s_, v);
    reportedLane_ = lane_;

    // Backing out of a blockage, wheels turned so the nose swings to the passing side.
    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= dt;
        m.throttle = 0.0f;
        m.brake = 1.0f;
        m.steer = 0.6f;
        if (reverseLeft_ <= 0.0f) bypassLeft_ = 16.0f;
        stuckTime_ += dt;
        return;
    }

    float lookahead = std::clamp(3.0f + 0.6f * std::abs(v), 5.0f, 14.0f);
    Vec3 target = pointAhead(net, lookahead);
    // Passing a blockage: aim a lane's width to the left until it is behind us.
    float wantOffset = bypassLeft_ > 0.0f ? l->width * 0.9f : 0.0f;
    offset_ = math::moveTowards(offset_, wantOffset, 1.5f * dt);
    if (bypassLeft_ > 0.0f) bypassLeft_ -= std::abs(v) * dt;
    Vec3 dir = net.directionAt(*l, s_);
    Vec3 left = glm::cross(dir, Vec3(0, 1, 0));
    target += left * offset_;
    if (status == VehicleStatus::PoliceCar && chasing_) target = chaseTarget_;

    Vec3 heading = target - pos;
    heading.y = 0.0f;
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : transform().forward();
    steerTowards(m, target, v);

    float cruise = laneSpeed(net, v);
    bool castHit = false;
    float want = std::min(cruise, obstacleSpeed(net, v, heading, castHit));
    if (status == VehicleStatus::PoliceCar && chasing_) want = std::max(want, std::min(cruise * 1.4f, 25.0f));

    float error = want - v;
    m.throttle = error > 0.2f ? std::clamp(error * 0.5f, 0.0f, 1.0f) : 0.0f;
    m.brake = error < -0.3f ? std::clamp(-error * 0.8f, 0.0f, 1.0f) : 0.0f;
    if (want < 0.3f) {
        m.throttle = 0.0f;
        // Brake to a stop; once stopped the model's standstill hold keeps it put (a held brake
        // pedal at a standstill would mean reverse).
        m.brake = std::abs(v) < 0.4f ? 0.0f : 1.0f;
    }
    m.handbrake = false;

    // Blocked: something that is not moving traffic holds us (a cast hit or a wall) while the lane
    // says go. After a few seconds, back out and pass it.
    bool held = std::abs(v) < 0.5f && cruise > 2.0f && (castHit || want > 2.0f);
    blocked_ = held ? blocked_ + dt : 0.0f;
    stuckTime_ = held ? stuckTime_ + dt : (std::abs(v) > 2.0f ? 0.0f : stuckTime_);
    if (blocked_ >= blockedSeconds) {
        blocked_ = 0.0f;
        reverseLeft_ = reverseSeconds;
    }
}

}  // namespace vb
