/*
 * Builds the navigation mesh from the scene's sources and runs the crowd that moves the agents on
 * it. A rebuild gathers triangles, loads a matching mesh from the cache or builds one, and then
 * makes a crowd and places the listed agents in it. The crowd points into the mesh, so it is
 * released before the mesh and made after it. The agent list outlives both, which lets agents
 * register before there is a mesh and return after a rebuild. Each frame with time to pass,
 * animate runs the agents' steps around the crowd update.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <recastnavigation/DetourCrowd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/ColliderGeometryProvider.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/SceneManager.h"

namespace vb {

namespace {
// The least number of slots a rebuild gives the crowd; grow doubles from there.
constexpr int kFirstCrowdCapacity = 128;
constexpr float kMaxAgentRadius = 2.0f;
// triangulation() returns a reference, so it needs an object that outlives the call when there is
// no mesh.
const NavMeshTriangulation kNoTriangles;
}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : System(engine) {
    areaCosts_.fill(1.0f);
    providers_.push_back(std::make_unique<ColliderGeometryProvider>());
    scenes_ = engine.system<SceneManager>();
    // The listener captures this, so the destructor has to remove it before the system is gone.
    if (scenes_) sceneListener_ = scenes_->sceneLoaded.add([this](int) { rebuild(); });
}

NavigationSystem::~NavigationSystem() {
    if (scenes_) scenes_->sceneLoaded.remove(sceneListener_);
    releaseCrowd();
}

NavigationSystem* NavigationSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<NavigationSystem>() : nullptr;
}

void NavigationSystem::addProvider(std::unique_ptr<NavGeometryProvider> provider) {
    providers_.push_back(std::move(provider));
}

// ---- building ----------------------------------------------------------------------------------

void NavigationSystem::collect(const Entity& entity, const NavMeshSource& source, NavGeometry& out) const {
    for (const auto& provider : providers_) provider->gather(entity, out);
    if (!source.includeChildren) return;
    // A child with its own source is skipped along with everything below it; that source gathers
    // them with its own area and mode, and nothing is added twice.
    for (const Entity* child : entity.children())
        if (child->activeInHierarchy() && !child->getComponent<NavMeshSource>()) collect(*child, source, out);
}

void NavigationSystem::gatherSource(const NavMeshSource& source, NavMeshInput& input) {
    const Entity& entity = source.entity();
    int area = source.area;
    if (area < 0 || area >= kNavAreaCount) {
        log("NavMeshSource on \"" + entity.name() + "\": area " + std::to_string(area) + " is not 0 to " +
            std::to_string(kNavAreaCount - 1) + "; using 0");
        area = kWalkableArea;
    }
    NavGeometry geometry;
    collect(entity, source, geometry);
    // The source's own box is only a fallback: when a provider found geometry, the size is
    // ignored.
    if (geometry.empty() && source.size != Vec3(0.0f))
        geometry.addBox(entity.transform().localToWorld(), source.center, source.size);
    if (geometry.empty()) {
        log("NavMeshSource on \"" + entity.name() + "\" has no colliders and no size; it adds nothing");
        return;
    }
    const bool walkable = source.mode == NavMeshSourceMode::Walkable && area != kNotWalkableArea;
    // The steepest slope as the smallest upward part of a unit normal: for 45 degrees it is about
    // 0.707, and a flatter triangle has a larger one.
    const float minUp = std::cos(glm::radians(settings_.agentMaxSlope));
    // Triangle indices count from the source's own first vertex, so they are shifted past those
    // already gathered: with 24 floats in the input, base is 8 and index 0 becomes 8.
    const int base = static_cast<int>(input.vertices.size() / 3);
    input.vertices.insert(input.vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
    const float* v = geometry.vertices.data();
    for (size_t t = 0; t < geometry.triangleCount(); ++t) {
        const int* tri = &geometry.triangles[t * 3];
        const Vec3 a(v[tri[0] * 3], v[tri[0] * 3 + 1], v[tri[0] * 3 + 2]);
        const Vec3 b(v[tri[1] * 3], v[tri[1] * 3 + 1], v[tri[1] * 3 + 2]);
        const Vec3 c(v[tri[2] * 3], v[tri[2] * 3 + 1], v[tri[2] * 3 + 2]);
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // Either winding counts: meshes come from tools that disagree about it.
        const bool flat = length > 0.0f && std::fabs(n.y) / length >= minUp;
        input.triangles.insert(input.triangles.end(), {base + tri[0], base + tri[1], base + tri[2]});
        // Stored one higher because 0 marks a triangle nobody can walk on, so area 0 becomes 1.
        // Steep and obstacle triangles are still added, which keeps one area per triangle and lets
        // them block.
        input.areas.push_back(walkable && flat ? static_cast<unsigned char>(area + 1) : 0);
    }
}

NavMeshInput NavigationSystem::gather() {
    NavMeshInput input;
    for (NavMeshSource* source : engine().findAll<NavMeshSource>())
        if (source->isActiveAndEnabled()) gatherSource(*source, input);
    return input;
}

bool NavigationSystem::loadOrBuild(const NavMeshInput& input) {
    const bool caching = !engine().options().dataDir.empty();
    // The hash covers the geometry and the settings, so a change to either leads to a different
    // file instead of a stale mesh.
    const uint64_t hash = NavMeshCache::hash(input, settings_);
    const auto file = NavMeshCache::fileFor(engine().options().dataDir, hash);
    std::string why;
    if (caching) {
        NavMeshData cached;
        NavMeshCache::Load loaded = NavMeshCache::load(file, hash, cached, why);
        // A file that loads can still fail to become a mesh. Then mesh_ is null, why holds the
        // reason, and the mesh is built afresh below.
        if (loaded == NavMeshCache::Load::Loaded && (mesh_ = NavMesh::create(cached, why))) {
            fromCache_ = true;
            return true;
        }
        if (loaded != NavMeshCache::Load::Missing)
            log("Navigation cache " + file.string() + " " + why + "; building the mesh again");
    }
    NavMeshData built;
    if (!NavMeshBuilder::build(input, settings_, built, why) || !(mesh_ = NavMesh::create(built, why))) {
        log("Navigation mesh: " + why);
        return false;
    }
    // A failed save is only logged, as the mesh in memory is good to use without it.
    if (caching && !NavMeshCache::save(file, hash, built, why)) log("Navigation cache: " + why);
    return true;
}

bool NavigationSystem::rebuild() {
    dirty_ = false;
    fromCache_ = false;
    // The crowd was initialised with a pointer to this mesh, so it must go first.
    releaseCrowd();
    mesh_.reset();
    NavMeshInput input = gather();
    if (input.triangles.empty() || !loadOrBuild(input)) return false;
    // A new mesh knows nothing of earlier setAreaCost calls. The costs are set before makeCrowd,
    // which sets up the crowd's filters through the mesh.
    for (int a = 0; a < kNavAreaCount; ++a) mesh_->setAreaCost(a, areaCosts_[a]);
    // Leaves room for as many agents again: 50 agents get the minimum of 128 slots, 300 get 600.
    makeCrowd(std::max<int>(kFirstCrowdCapacity, static_cast<int>(agents_.size()) * 2));
    return true;
}

void NavigationSystem::beginFrame() {
    // However often the flag was set since the last frame, the mesh is rebuilt once.
    if (dirty_) rebuild();
}

// ---- queries -----------------------------------------------------------------------------------

bool NavigationSystem::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                                      int areaMask) const {
    if (mesh_) return mesh_->samplePosition(source, hit, maxDistance, areaMask);
    hit = {};
    // With no mesh the position is infinite, so a caller that ignores the result does not mistake
    // it for a real point.
    hit.position = Vec3(std::numeric_limits<float>::infinity());
    return false;
}

bool NavigationSystem::calculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                     NavMeshPath& path) const {
    if (mesh_) return mesh_->calculatePath(from, to, areaMask, path);
    path = {};
    return false;
}

const NavMeshTriangulation& NavigationSystem::triangulation() const {
    return mesh_ ? mesh_->triangulation() : kNoTriangles;
}

void NavigationSystem::setAreaCost(int area, float cost) {
    if (area < 0 || area >= kNavAreaCount) return;
    // Kept here even without a mesh, so that the next rebuild can apply it.
    areaCosts_[area] = cost;
    if (!mesh_) return;
    mesh_->setAreaCost(area, cost);
    // The crowd's filters are set up again after the mesh has the new cost, so that agents already
    // walking use it too.
    for (size_t i = 0; i < filterMasks_.size() && crowd_; ++i)
        mesh_->setupFilter(*crowd_->getEditableFilter(static_cast<int>(i)), filterMasks_[i]);
}

// ---- crowd -------------------------------------------------------------------------------------

void NavigationSystem::makeCrowd(int capacity) {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, &mesh_->detour())) {
        log("Navigation: cannot make a crowd of " + std::to_string(capacity) + " agents");
        releaseCrowd();
        return;
    }
    capacity_ = capacity;
    // The new crowd's filters are blank, and filterFor sets one up only for a mask it does not
    // know. Emptying the list and adding the masks in their old order sets up each filter and
    // keeps its index.
    std::vector<int> masks = std::move(filterMasks_);
    filterMasks_.clear();
    for (int mask : masks) filterFor(mask);
    for (auto& ref : agents_)
        if (NavigationAgent* agent = ref.get()) agent->place();
}

void NavigationSystem::releaseCrowd() {
    // Slot numbers mean nothing once the crowd is freed, so the agents forget theirs first.
    for (auto& ref : agents_)
        if (NavigationAgent* agent = ref.get()) agent->unplace();
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
}

void NavigationSystem::grow() {
    // Read before releaseCrowd sets it to 0.
    const int capacity = capacity_ * 2;
    releaseCrowd();
    makeCrowd(capacity);
}

int NavigationSystem::filterFor(int areaMask) {
    auto it = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (it != filterMasks_.end()) return static_cast<int>(it - filterMasks_.begin());
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        log("Navigation: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
            " different area masks; agents with the newer ones walk every area");
        return filterFor(kAllAreas);
    }
    filterMasks_.push_back(areaMask);
    const int index = static_cast<int>(filterMasks_.size() - 1);
    // A mask's place in the list is also its filter's index in the crowd. Without a crowd the mask
    // is only noted, and makeCrowd sets up the filter later.
    if (crowd_ && mesh_) mesh_->setupFilter(*crowd_->getEditableFilter(index), areaMask);
    return index;
}

int NavigationSystem::crowdSize() const {
    int count = 0;
    // getAgentCount is the size of the crowd's pool, not the number in use, so the active slots
    // are counted.
    for (int i = 0; crowd_ && i < crowd_->getAgentCount(); ++i) count += crowd_->getAgent(i)->active ? 1 : 0;
    return count;
}

const float* NavigationSystem::placementExtents() const {
    return crowd_ ? crowd_->getQueryHalfExtents() : nullptr;
}

void NavigationSystem::addAgent(NavigationAgent& agent) {
    // Listed before it is placed, so that a crowd made later, by a rebuild or by grow, places this
    // agent along with the others.
    agents_.emplace_back(&agent);
    if (!crowd_) return;
    agent.place();
    if (agent.crowdIndex_ < 0 && crowd_->getAgentCount() >= capacity_) grow();
}

void NavigationSystem::removeAgent(NavigationAgent& agent) {
    // The slot is freed while the agent still knows its number; unplace clears it.
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.unplace();
    std::erase_if(agents_, [&](const Ref<NavigationAgent>& r) { return !r || r.get() == &agent; });
}

void NavigationSystem::animate(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    // Dead references go first because the next loop uses each one unchecked.
    std::erase_if(agents_, [](const Ref<NavigationAgent>& r) { return !r; });
    for (auto& ref : agents_) ref->beforeCrowdUpdate();
    crowd_->update(dt, nullptr);
    // The agents read the outcome only after the whole crowd has moved, so none of them sees a
    // half-finished update.
    for (auto& ref : agents_)
        if (NavigationAgent* agent = ref.get()) agent->afterCrowdUpdate(dt);
}

void registerNavigationTypes(Registry& registry) {
    registry.enumeration<NavMeshSourceMode>("NavMeshSourceMode",
                                            {{"Walkable", static_cast<int>(NavMeshSourceMode::Walkable)},
                                             {"Obstacle", static_cast<int>(NavMeshSourceMode::Obstacle)}});
    registry.add<NavMeshSource>();
    registry.add<NavigationAgent>();
    registry.system<NavigationSystem>();
}

}  // namespace vb
