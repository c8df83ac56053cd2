#pragma once
// The scene's navigation: builds the mesh from the live NavMeshSource markers when a scene loads,
// and again at the start of a frame after sources came or went (a scene made by code), loading it
// from the cache under the data folder when the same geometry was built before. Runs the crowd of
// NavigationAgents once a frame, after timed sequences and before animation.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"

class dtCrowd;

namespace vb {

class Engine;
class NavigationAgent;
class NavMeshSource;
class Registry;
class SceneManager;

class NavigationSystem : public System {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    // The running engine's service, or null.
    static NavigationSystem* current();

    NavMeshBuildSettings& buildSettings() { return settings_; }
    void addProvider(std::unique_ptr<NavGeometryProvider> provider);

    // Builds the mesh of the live sources now (or loads it from the cache); false without one.
    bool rebuild();
    void sourcesChanged() { dirty_ = true; }
    bool loadedFromCache() const { return fromCache_; }

    const NavMesh* navMesh() const { return mesh_.get(); }
    bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;
    // Empty without a mesh.
    const NavMeshTriangulation& triangulation() const;
    void setAreaCost(int area, float cost);

    void beginFrame() override;
    void animate(float dt) override;

    // For NavigationAgent.
    void addAgent(NavigationAgent& agent);
    void removeAgent(NavigationAgent& agent);
    dtCrowd* crowd() const { return crowd_; }
    int crowdSize() const;  // agents in the crowd now
    int filterFor(int areaMask);
    const float* placementExtents() const;

private:
    NavMeshInput gather();
    void gatherSource(const NavMeshSource& source, NavMeshInput& input);
    void collect(const Entity& entity, const NavMeshSource& source, NavGeometry& out) const;
    bool loadOrBuild(const NavMeshInput& input);
    void makeCrowd(int capacity);
    void releaseCrowd();
    void grow();

    NavMeshBuildSettings settings_;
    std::vector<std::unique_ptr<NavGeometryProvider>> providers_;
    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<int> filterMasks_;
    std::array<float, kNavAreaCount> areaCosts_{};
    std::vector<Ref<NavigationAgent>> agents_;
    SceneManager* scenes_ = nullptr;
    int sceneListener_ = 0;
    bool dirty_ = false;
    bool fromCache_ = false;
};

void registerNavigationTypes(Registry& registry);

}  // namespace vb
