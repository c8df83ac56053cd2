#include "population/PedestrianWandering.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficNetwork.h"

using namespace vb;

namespace {

std::vector<PedestrianWandering*> g_pedestrians;

constexpr float kCheckSeconds[] = {0.2f, 0.5f, 1.0f};  // kerb and progress checks, by detail
constexpr NavigationAgent::Avoidance kAvoidance[] = {NavigationAgent::Avoidance::Full,
                                                     NavigationAgent::Avoidance::Separation,
                                                     NavigationAgent::Avoidance::None};
constexpr float kStuckSeconds = 6.0f;  // this long without getting 1 m further: plan a new walk
constexpr float kStuckDistance = 1.0f;
constexpr float kCrossingHalfWidth = 2.5f;
constexpr float kCrossingEnds = 0.12f;  // share of a crossing's length at each end that is the corner
constexpr int kPolygonsAhead = 8;
constexpr float kFleeDistances[] = {25.0f, 15.0f, 8.0f};

Vec3 flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

// The crossing whose strip a crossing polygon's middle lies in, or -1 for the corner pieces near the
// ends, which two crossings share.
int crossingOf(const std::vector<Crossing>& crossings, const Vec3& middle) {
    int best = -1;
    float nearest = kCrossingHalfWidth;
    for (size_t i = 0; i < crossings.size(); ++i) {
        Vec3 ab = flat(crossings[i].b - crossings[i].a);
        float len2 = glm::dot(ab, ab);
        if (len2 <= 0.0f) continue;
        float t = glm::dot(flat(middle - crossings[i].a), ab) / len2;
        float d = glm::length(flat(middle - (crossings[i].a + ab * t)));
        if (t > kCrossingEnds && t < 1.0f - kCrossingEnds && d < nearest) nearest = d, best = int(i);
    }
    return best;
}
}  // namespace

const std::vector<PedestrianWandering*>& PedestrianWandering::all() {
    return g_pedestrians;
}

void PedestrianWandering::onActivate() {
    g_pedestrians.push_back(this);
}

void PedestrianWandering::onDeactivate() {
    std::erase(g_pedestrians, this);
}

void PedestrianWandering::findAgent() {
    agent = entity().getComponentInChildren<NavigationAgent>();
    if (NavigationAgent* a = agent.get()) {
        a->updateRotation(false);
        a->updatePosition(true);
        a->avoidance(kAvoidance[int(detail_)]);
    }
    progressAnchor_ = transform().position();
    // Spread the checks of pedestrians that appeared together over the check period.
    checkTimer_ = Random::shared().range(0.0f, kCheckSeconds[0]);
}

void PedestrianWandering::detail(PedestrianDetail level) {
    if (level == detail_) return;
    detail_ = level;
    if (NavigationAgent* a = agent.get()) a->avoidance(kAvoidance[int(level)]);
}

// ---- wandering ---------------------------------------------------------------------------------

void PedestrianWandering::MuckAbout() {
    NavigationAgent* a = agent.get();
    if (a && glm::length(a->desiredVelocity()) < 0.1f) a->destination(GetRandomTargetPoint());
}

void PedestrianWandering::computeBounds() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    minBoundsPoint = Vec3(inf);
    maxBoundsPoint = Vec3(-inf);
    NavigationSystem* nav = NavigationSystem::current();
    if (nav)
        for (const Vec3& v : nav->triangulation().vertices) {
            minBoundsPoint = glm::min(minBoundsPoint, v);
            maxBoundsPoint = glm::max(maxBoundsPoint, v);
        }
    boundsSize = glm::length(maxBoundsPoint - minBoundsPoint);
}

Vec3 PedestrianWandering::GetRandomTargetPoint() {
    if (boundsSize < 0.0f) computeBounds();
    Random& random = Random::shared();
    float x = random.range(minBoundsPoint.x, maxBoundsPoint.x);
    float y = random.range(minBoundsPoint.y, maxBoundsPoint.y);
    float z = random.range(minBoundsPoint.z, maxBoundsPoint.z);
    NavMeshHit hit;
    if (NavigationSystem* nav = NavigationSystem::current())
        nav->samplePosition(Vec3(x, y, z), hit, boundsSize / 100.0f, 1);
    else
        hit.position = Vec3(std::numeric_limits<float>::infinity());
    return hit.position;  // infinite when nothing was near: the agent stays idle and picks again
}

void PedestrianWandering::DisableRagdoll(bool active) {
    Entity* root = playerRoot.get();
    if (!root) return;
    if (Ragdoll* ragdoll = root->getComponentInChildren<Ragdoll>(true)) {
        if (active)
            ragdoll->enableRagdoll();
        else
            ragdoll->disableRagdoll();
    }
    for (RigidBody* body : root->getComponentsInChildren<RigidBody>(true)) body->isKinematic(!active);
    for (Collider* collider : root->getComponentsInChildren<Collider>(true)) collider->enabled(active);
}

// ---- the way ahead -----------------------------------------------------------------------------

bool PedestrianWandering::checkWay() {
    float period = kCheckSeconds[int(detail_)];
    checkTimer_ -= Time::deltaTime();
    if (checkTimer_ > 0.0f) return waitingAtCrossing();
    float elapsed = period - checkTimer_;
    checkTimer_ = period;
    NavigationAgent* a = agent.get();
    if (!a) return false;
    if (waitingAtCrossing()) {
        if (mayCross(heldCrossing_)) release();
        return waitingAtCrossing();
    }
    // Far enough ahead that the next check still comes before the first step onto the road.
    const float reach = 0.8f + a->speed() * period;
    int on = -1, next = -1;
    crossingsAhead(reach, on, next);
    // Out on a crossing it goes on whatever the light; from the kerb, or from one crossing onto the
    // next at a corner, it goes only when the light allows.
    for (int c : {next, on >= 0 && atKerb(on) ? on : -1}) {
        if (c >= 0 && !mayCross(c)) {
            hold(c);
            return true;
        }
    }
    watchProgress(elapsed);
    return false;
}

// Along the path: the crossing it stands on, and the next one once a crossing is within reach (at a
// corner, where two crossings meet, the path leads from one straight onto the other, which has the
// opposite light).
void PedestrianWandering::crossingsAhead(float reach, int& on, int& next) const {
    const TrafficNetwork* net = TrafficNetwork::find(engine());
    const NavigationAgent* a = agent.get();
    if (!net || !net->lanesGraph() || !a) return;
    const auto& crossings = net->lanesGraph()->crossings;
    const auto polygons = a->pathAhead(kPolygonsAhead);
    if (polygons.empty()) return;
    bool close = polygons[0].area == kCrossingArea;
    if (close) on = crossingOf(crossings, polygons[0].middle);
    for (size_t i = 1; i < polygons.size(); ++i) {
        const NavigationAgent::PathPolygon& p = polygons[i];
        if (p.area != kCrossingArea) {
            if (close || p.distance > reach) return;
            continue;
        }
        if (!close && p.distance > reach) return;
        close = true;
        int c = crossingOf(crossings, p.middle);
        if (c >= 0 && c != on) {
            next = c;
            return;
        }
    }
}

// Standing on the end of a crossing, still on the kerb side, and not heading back to the sidewalk.
bool PedestrianWandering::atKerb(int crossing) const {
    const TrafficNetwork* net = TrafficNetwork::find(engine());
    const NavigationAgent* a = agent.get();
    if (!net || !net->lanesGraph() || !a) return false;
    const Crossing& c = net->lanesGraph()->crossings[size_t(crossing)];
    const Vec3 at = transform().position(), ab = flat(c.b - c.a);
    float t = glm::dot(flat(at - c.a), ab) / std::max(glm::dot(ab, ab), 1e-4f);
    bool end = t < kCrossingEnds || t > 1.0f - kCrossingEnds;
    Vec3 heading = flat(a->desiredVelocity());
    return end && (glm::length(heading) < 0.1f || glm::dot(heading, flat((c.a + c.b) * 0.5f - at)) > 0.0f);
}

bool PedestrianWandering::mayCross(int crossing) const {
    const TrafficNetwork* net = TrafficNetwork::find(engine());
    if (!net || !net->lanesGraph()) return true;
    const auto& crossings = net->lanesGraph()->crossings;
    return crossing < 0 || size_t(crossing) >= crossings.size() ||
           net->lanesGraph()->mayCross(crossings[size_t(crossing)], Time::timeSinceLevelLoad());
}

void PedestrianWandering::hold(int crossing) {
    NavigationAgent* a = agent.get();
    heldCrossing_ = crossing;
    heldSpeed_ = a->speed();
    a->speed(0.0f);
}

void PedestrianWandering::release() {
    heldCrossing_ = -1;
    if (NavigationAgent* a = agent.get()) a->speed(heldSpeed_ > 0.0f ? heldSpeed_ : pace());
    progressAnchor_ = transform().position();
    stuckFor_ = 0.0f;
}

float PedestrianWandering::pace() const {
    const NavigationAgent* a = agent.get();
    return a ? std::max(a->speed(), 1.0f) : 1.0f;
}

// A pedestrian pressed against a wall or wedged in a knot of others gives up its walk for a new one.
void PedestrianWandering::watchProgress(float elapsed) {
    NavigationAgent* a = agent.get();
    const Vec3 at = transform().position();
    if (!a->hasPath() || glm::length(flat(at - progressAnchor_)) > kStuckDistance) {
        progressAnchor_ = at;
        stuckFor_ = 0.0f;
        return;
    }
    stuckFor_ += elapsed;
    if (stuckFor_ < kStuckSeconds) return;
    stuckFor_ = 0.0f;
    a->resetPath();
    a->destination(GetRandomTargetPoint());
}

// ---- danger ------------------------------------------------------------------------------------

void PedestrianWandering::runFrom(const Vec3& from) {
    NavigationAgent* a = agent.get();
    NavigationSystem* nav = NavigationSystem::current();
    if (!a || !nav) return;
    if (waitingAtCrossing()) release();  // running for one's life beats waiting for green
    const Vec3 at = transform().position();
    Vec3 away = flat(at - from);
    if (glm::length(away) < 0.01f)
        away = math::euler(0.0f, Random::shared().range(0.0f, 360.0f), 0.0f) * Vec3(0, 0, 1);
    away = glm::normalize(away);
    for (float d : kFleeDistances) {
        NavMeshHit hit;
        if (nav->samplePosition(at + away * d, hit, 4.0f, 1) && a->destination(hit.position)) return;
    }
    a->destination(GetRandomTargetPoint());  // nowhere walkable that way: anywhere else will do
}

void PedestrianWandering::playRandom(const std::vector<Asset<AudioClip>>& clips) {
    AudioSource* source = getComponent<AudioSource>();
    if (!source || clips.empty()) return;
    const Asset<AudioClip>& clip = clips[size_t(Random::shared().range(0, int(clips.size())))];
    if (clip) source->playOneShot(clip);
}
