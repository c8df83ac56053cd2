#pragma once
// The engine: owns the entities, the clocks, the schedulers and the services, and runs frames.
//
// One frame, in this order:
//   read input; fixed physics steps due for the scaled time (each: onPhysicsStep for all, world step,
//   reports); pending onFirstRun; onFrame; delayed calls due; timed sequences resumed; animation;
//   onLateFrame; UI animation; render; end-of-frame sequences; deferred destruction; scene change.
// Order among components is load order, then creation order.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Entity.h"
#include "platform/core/Event.h"
#include "platform/core/Invoker.h"
#include "platform/core/Layers.h"
#include "platform/core/Registry.h"
#include "platform/core/ReportSections.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SourceTree.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

namespace vb {

struct EngineOptions {
    std::filesystem::path assetsDir = sourceTree() / "assets";
    std::filesystem::path dataDir;  // where the store and caches live
    uint64_t seed = 1;
    bool headless = true;
    bool touchControls = false;  // show the on-screen controls (phones, or --touch on the desktop)
    bool dev = false;            // developer shortcuts (balance top-ups and the like) are live
};

class Engine {
public:
    Engine(EngineOptions options, const std::vector<RegisterFn>& registrations);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull() { return current_; }

    const EngineOptions& options() const { return options_; }
    Registry& registry() { return registry_; }
    AssetCache& assets() { return assets_; }
    Clock& clock() { return clock_; }
    Layers& layers() { return layers_; }

    // Entities
    Entity& createEntity(std::string name, Entity* parent = nullptr, bool building = false);
    void destroy(Entity& entity, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    void keepAcrossLoads(Entity& entity);
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

    Entity* findWithTag(std::string_view tag) const;  // first active one
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    Entity* find(std::string_view name) const;  // first active entity of that name
    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;

    // Calls the registered method of that name on every component of the entity that has one.
    void sendMessage(Entity& entity, std::string_view method, const Arg& argument = {});

    Invoker& invoker() { return invoker_; }
    Scheduler& scheduler() { return scheduler_; }
    ReportSections& reportSections() { return reportSections_; }

    // Frames
    void step(float frameTime);
    bool inFrame() const { return inFrame_; }  // true while step() runs
    void quit();  // onApplicationQuit for all, then services shut down; idempotent
    bool quitting() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Loading: entities a loader creates with building = true go live together, once all of them are
    // built and configured.
    void goLive(const std::vector<Entity*>& built);
    // Runs at the end of the current frame, after deferred destruction.
    void requestSceneChange(std::function<void()> change) { sceneChange_ = std::move(change); }
    void unloadScene();  // destroys every entity not kept across loads, at once
    void markSceneLoaded() { clock_.sceneLoadTime = clock_.time; }

    // Services
    template <class S>
    S* system() const {
        for (auto& [type, s] : systems_)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }

    // Component bookkeeping, called by entities and components.
    void attach(Entity& entity, std::unique_ptr<Component> component);
    void setEnabled(Component& component, bool enabled);
    void refreshActive(Entity& entity);

private:
    void runFixedSteps();
    void runFirstRuns();
    template <class F>
    void dispatch(std::vector<Component*>& list, F&& call);
    void collectTransitions(Entity& e, bool parentActive, std::vector<Component*>& activated,
                            std::vector<Component*>& deactivated, std::vector<Entity*>& wentInactive);
    void activate(std::vector<Component*>& components);
    void deactivate(Component& c);
    void destroyNow(Entity& entity);
    void destroyNow(Component& component);
    void processDestroyQueue(bool all);
    void purgeDead();

    static inline Engine* current_ = nullptr;
    Engine* previous_ = nullptr;
    EngineOptions options_;
    ObjectTable objects_;
    Registry registry_;
    AssetCache assets_;
    Clock clock_;
    Layers layers_;
    Invoker invoker_;
    Scheduler scheduler_;
    ReportSections reportSections_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Component*> frameList_, lateList_, physicsList_;
    std::vector<Ref<Component>> pendingFirstRun_;
    struct PendingDestroy {
        Ref<Entity> entity;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    bool needsPurge_ = false;
    uint64_t nextOrder_ = 1;
    std::function<void()> sceneChange_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    bool quitDone_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

template <class T>
T* Engine::findFirst(bool includeInactive) const {
    for (auto& e : entities_) {
        if (e->destroyed_ || (!includeInactive && !e->activeInHierarchy_)) continue;
        for (auto& c : e->components_)
            if (auto* t = dynamic_cast<T*>(c.get());
                t && !c->destroyed() && (includeInactive || c->enabled()))
                return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findAll(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& e : entities_) {
        if (e->destroyed_ || (!includeInactive && !e->activeInHierarchy_)) continue;
        for (auto& c : e->components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    return out;
}

// Shorthands for game code.
inline Engine& engine() {
    return Engine::current();
}
void invoke(Component& component, std::string_view method, float seconds);
void cancelInvoke(Component& component, std::string_view method = {});
bool isInvoking(const Component& component, std::string_view method = {});
void destroy(Entity& entity, float delay = 0.0f);
void destroy(Component& component, float delay = 0.0f);

}  // namespace vb
