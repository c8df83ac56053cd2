/*
 * Keeps the streets around a viewer populated by removing and creating entities under the limits
 * of a registered budget. On each frame with a viewer, onFrame() first drops what is too far or
 * stuck, then, when the timer runs out, tries to add one entity of each kind. What it creates goes
 * into tracked_ and is counted in the budget, and the two have to change together unless the game
 * does its own counting.
 */
#include "platform/traffic/PopulationSpawner.h"
#include "platform/core/TypeInfo.h"

#include <cmath>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNetwork.h"

namespace vb {

namespace {
// One pointer shared by all spawners and not owned here. It is read every frame, so it must be
// replaced or cleared before the budget object goes away.
PopulationBudget* g_budget = nullptr;
constexpr float kViewMargin = 1.2f;  // a little outside the frame still counts as seen

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

void PopulationSpawner::describe(TypeInfo<PopulationSpawner>& t) {
    t.field("minDistance", &PopulationSpawner::minDistance)
        .field("maxDistance", &PopulationSpawner::maxDistance)
        .field("removeDistance", &PopulationSpawner::removeDistance)
        .field("stuckRemoveSeconds", &PopulationSpawner::stuckRemoveSeconds)
        .field("interval", &PopulationSpawner::interval)
        .field("vehicleSpacing", &PopulationSpawner::vehicleSpacing)
        .field("attempts", &PopulationSpawner::attempts)
        .field("pavementOffset", &PopulationSpawner::pavementOffset)
        .field("pedestrianSpawns", &PopulationSpawner::pedestrianSpawns);
}

void PopulationSpawner::setBudget(PopulationBudget* budget) {
    g_budget = budget;
}
PopulationBudget* PopulationSpawner::budget() {
    return g_budget;
}

// Draws one number from the shared generator, after which this spawner's choices follow their own
// sequence.
void PopulationSpawner::onCreate() {
    random_.reseed(Random::shared().nextU32() + 7);
}

// Tests in clip space without dividing by w: x / w within 1.2 is the same as x within 1.2 * w
// while w is positive. At w = 50 a point with x = 55 is just outside the frame but still counts as
// seen. A w of zero or less is rejected first, because the comparison would mean nothing there.
bool PopulationSpawner::inView(const Vec3& point) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    glm::vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return false;
    float reach = clip.w * kViewMargin;
    return std::abs(clip.x) <= reach && std::abs(clip.y) <= reach && clip.w <= cam->farClipPlane;
}

// Tests the spot itself and a point 2 m above it, so that the upper part of something standing
// there does not pop into view.
bool PopulationSpawner::goodDistance(const Vec3& p, const Vec3& viewer) const {
    float d = flatDistance(p, viewer);
    return d >= minDistance && d <= maxDistance && !inView(p) && !inView(p + Vec3(0, 2, 0));
}

// Cars and police cars are checked together, so they keep their distance from each other too. The
// physics query then looks for other bodies in a smaller sphere, 4.8 m at a spacing of 12. Without
// a physics world only the tracked vehicles count.
bool PopulationSpawner::vehicleRoom(const Vec3& p) const {
    for (PopulationKind kind : {PopulationKind::Vehicle, PopulationKind::PoliceVehicle})
        for (const Ref<Entity>& r : tracked_[size_t(kind)])
            if (Entity* e = r.get(); e && flatDistance(e->transform().position(), p) < vehicleSpacing)
                return false;
    PhysicsWorld* world = PhysicsWorld::of(engine());
    return !world ||
           world->overlapSphere(p + Vec3(0, 1, 0), vehicleSpacing * 0.4f, 1u << 9, QueryTriggers::Ignore)
               .empty();
}

void PopulationSpawner::onFrame() {
    PopulationBudget* b = budget();
    Entity* viewer = b ? b->viewer() : nullptr;
    if (!viewer) return;
    Vec3 at = viewer->transform().position();
    // Removal runs every frame and before spawning, so a place freed now can be filled in the same
    // frame.
    removeFar(at, *b);
    timer_ -= Time::deltaTime();
    if (timer_ > 0.0f) return;
    timer_ = interval;
    spawnRound(at, *b);
}

// Leaves the budget's count alone. Once out of the list, the entity can no longer be counted out
// by removeFar().
void PopulationSpawner::release(const Entity& entity) {
    for (auto& list : tracked_) std::erase_if(list, [&](const Ref<Entity>& r) { return r.get() == &entity; });
}

// Returning true drops the entry. A vehicle driven by the player stays at any distance. With the
// default settings, one stuck for 12 s at 180 m goes only while out of view, whereas at 210 m it
// goes even in view.
void PopulationSpawner::removeFar(const Vec3& viewer, PopulationBudget& b) {
    for (int k = 0; k < kPopulationKinds; ++k) {
        auto& list = tracked_[size_t(k)];
        std::erase_if(list, [&](const Ref<Entity>& r) {
            Entity* e = r.get();
            if (!e) return true;  // removed by the game, which keeps its own count
            Vec3 p = e->transform().position();
            auto* driver = e->getComponent<TrafficDriver>();
            bool driven = driver && driver->status == VehicleStatus::Player;
            bool stuck = driver && driver->stuckTime() >= stuckRemoveSeconds && !inView(p);
            if (driven || (flatDistance(p, viewer) <= removeDistance && !stuck)) return false;
            destroy(*e);
            b.changeLive(PopulationKind(k), -1);
            return true;
        });
    }
}

void PopulationSpawner::spawnRound(const Vec3& viewer, PopulationBudget& b) {
    TrafficNetwork* net = TrafficNetwork::find(engine());
    for (int k = 0; k < kPopulationKinds; ++k) {
        auto kind = PopulationKind(k);
        // Skipping a kind without templates also keeps the random pick from an empty list out of
        // the spawn methods.
        if (b.live(kind) >= b.limit(kind) || b.templates(kind).empty()) continue;
        bool vehicle = kind == PopulationKind::Vehicle || kind == PopulationKind::PoliceVehicle;
        if (vehicle && net)
            spawnVehicle(kind, viewer, b, *net);
        else if (!vehicle)
            spawnPerson(kind, viewer, b, net);
    }
}

bool PopulationSpawner::spawnVehicle(PopulationKind kind, const Vec3& viewer, PopulationBudget& b,
                                     TrafficNetwork& net) {
    const auto& lanes = net.lanes();
    if (lanes.empty()) return false;
    for (int i = 0; i < attempts; ++i) {
        const Lane& lane = lanes[size_t(random_.range(0, int(lanes.size())))];
        // Rejected lanes use up an attempt, so the loop stays bounded. The 20 m minimum matches
        // the 8 m and 12 m kept free at the ends: a 20 m lane leaves exactly s = 8, and a shorter
        // one would turn the range around.
        if (lane.junction || net.length(lane) < 20.0f) continue;
        float s = random_.range(8.0f, net.length(lane) - 12.0f);
        Vec3 p = net.pointAt(lane, s);
        if (!goodDistance(p, viewer) || !vehicleRoom(p)) continue;
        const auto& options = b.templates(kind);
        const Asset<Template>& t = options[size_t(random_.range(0, int(options.size())))];
        Entity* e = instantiate(t, p + Vec3(0, 0.3f, 0), math::lookRotation(net.directionAt(lane, s)));
        // A failed instantiation ends this round for the kind; nothing has been tracked or counted
        // yet.
        if (!e) return false;
        if (auto* d = e->getComponent<TrafficDriver>()) {
            d->status = kind == PopulationKind::PoliceVehicle ? VehicleStatus::PoliceCar : VehicleStatus::AI;
            d->placeOnLane(lane.id, s);
        }
        tracked_[size_t(kind)].push_back(Ref<Entity>(e));
        b.changeLive(kind, 1);
        return true;
    }
    return false;
}

// Listed spawn points take precedence, and lanes are used only when there are none. This is why a
// missing network is allowed here but not for vehicles.
bool PopulationSpawner::spawnPerson(PopulationKind kind, const Vec3& viewer, PopulationBudget& b,
                                    TrafficNetwork* net) {
    for (int i = 0; i < attempts; ++i) {
        Vec3 p;
        if (!pedestrianSpawns.empty()) {
            p = pedestrianSpawns[size_t(random_.range(0, int(pedestrianSpawns.size())))];
        } else if (net && !net->lanes().empty()) {
            const Lane& lane = net->lanes()[size_t(random_.range(0, int(net->lanes().size())))];
            if (lane.junction || net->length(lane) < 4.0f) continue;
            float s = random_.range(0.0f, net->length(lane));
            Vec3 dir = net->directionAt(lane, s);
            // Up cross direction gives the sideways axis: a lane running +Z yields +X. For a lane
            // 3.5 m wide and the default offset, the person stands 4.75 m from the centre line.
            Vec3 right = glm::cross(Vec3(0, 1, 0), dir);
            p = net->pointAt(lane, s) + right * (lane.width * 0.5f + pavementOffset);
        } else {
            return false;
        }
        if (!goodDistance(p, viewer)) continue;
        const auto& options = b.templates(kind);
        const Asset<Template>& t = options[size_t(random_.range(0, int(options.size())))];
        float yaw = random_.range(0.0f, 360.0f);
        Entity* e = instantiate(t, p, math::euler(0.0f, yaw, 0.0f));
        if (!e) return false;
        tracked_[size_t(kind)].push_back(Ref<Entity>(e));
        b.changeLive(kind, 1);
        return true;
    }
    return false;
}

}  // namespace vb
