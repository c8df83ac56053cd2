/*
 * Runs the life cycle of entities and components and drives the frames. Activation is worked out
 * per subtree: collectTransitions updates the flags and gathers the affected components, then
 * activate and deactivate run their callbacks. Destruction has two stages: destroyNow runs
 * callbacks and sets destroyed_, and purgeDead later frees the memory, so raw pointers stay usable
 * while a frame's callbacks run. Those callbacks may add, disable or destroy components, which is
 * why loops recheck state before calling.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/math/Random.h"

namespace vb {

namespace {
constexpr double kDueSlack = 1e-6;
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

// Becomes the current engine and remembers the one before it, so engines nest and must be
// destroyed in reverse order of creation. The object table is made current and the registrations
// run before the systems are built, because the factories receive this engine and may need both.
Engine::Engine(EngineOptions options, const std::vector<RegisterFn>& registrations)
    : options_(std::move(options)), assets_(options_.assetsDir), invoker_(clock_), scheduler_(clock_) {
    previous_ = current_;
    current_ = this;
    ObjectTable::makeCurrent(&objects_);
    Random::shared().reseed(options_.seed);
    std::string error;
    auto layerFile = options_.assetsDir / "config" / "layers.json";
    // A missing layer file is accepted silently; one that fails to load is logged and construction
    // carries on.
    if (std::filesystem::exists(layerFile) && !layers_.load(layerFile, error)) log(error);
    for (RegisterFn fn : registrations) fn(registry_);
    for (auto& [type, factory] : registry_.systems()) systems_.emplace_back(type, factory(*this));
}

Engine::~Engine() {
    quit();
    scheduler_.stopAllEntries();
    scheduler_.purge();
    for (auto& e : entities_)
        if (!e->parent_) destroyNow(*e);
    scheduler_.purge();
    purgeDead();
    entities_.clear();
    // Released one by one from the back, so a system can still rely on those built before it.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->second.reset();
    systems_.clear();
    current_ = previous_;
    ObjectTable::makeCurrent(previous_ ? &previous_->objects_ : nullptr);
}

// ---- entities and components -------------------------------------------------------------------

Entity& Engine::createEntity(std::string name, Entity* parent, bool building) {
    auto owned = std::make_unique<Entity>(*this, std::move(name));
    Entity& e = *owned;
    objects_.add(e);
    entities_.push_back(std::move(owned));
    // A child of an entity still being built counts as building too, so it stays inactive until
    // goLive is given it.
    e.building_ = building || (parent && parent->building_);
    if (parent) e.setParent(parent, false);
    refreshActive(e);
    return e;
}

// Takes ownership and joins the step lists named by the registered type, which is looked up by
// dynamic type. On an active entity onCreate, and onActivate if enabled, run before this returns.
void Engine::attach(Entity& entity, std::unique_ptr<Component> owned) {
    Component& c = *owned;
    c.entity_ = &entity;
    c.type_ = registry_.find(typeid(c));
    assert(c.type_ && "components are registered before they are attached");
    c.order_ = nextOrder_++;
    c.steps_ = c.type_->steps;
    objects_.add(c);
    entity.components_.push_back(std::move(owned));
    if (c.steps_ & kStepFrame) frameList_.push_back(&c);
    if (c.steps_ & kStepLateFrame) lateList_.push_back(&c);
    if (c.steps_ & kStepPhysics) physicsList_.push_back(&c);
    if (entity.activeInHierarchy_) {
        std::vector<Component*> one{&c};
        activate(one);
    }
}

void Engine::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.destroyed_) return;
    c.enabled_ = enabled;
    if (!c.entity_->activeInHierarchy_) return;
    if (enabled) {
        std::vector<Component*> one{&c};
        activate(one);
    } else {
        deactivate(c);
    }
}

// Walks the subtree in the same order a recursive walk would, without recursing: hierarchies can be
// deep enough to overflow the stack.
void Engine::collectTransitions(Entity& top, bool parentActive, std::vector<Component*>& activated,
                                std::vector<Component*>& deactivated, std::vector<Entity*>& wentInactive) {
    std::vector<std::pair<Entity*, bool>> pending{{&top, parentActive}};
    while (!pending.empty()) {
        auto [e, above] = pending.back();
        pending.pop_back();
        bool active = above && e->activeSelf_ && !e->building_ && !e->destroyed_;
        // If an entity keeps its state, nothing below it can change either. Switching off a
        // parent, for example, passes over a child that was already off by its own activeSelf_,
        // with its whole subtree.
        if (active == e->activeInHierarchy_) continue;
        // Flags are written during the walk and callbacks run afterwards, so callbacks see the
        // hierarchy in its new state.
        e->activeInHierarchy_ = active;
        for (auto& c : e->components_) {
            if (c->destroyed_) continue;
            if (active)
                activated.push_back(c.get());
            else if (c->live_)
                deactivated.push_back(c.get());
        }
        if (!active) wentInactive.push_back(e);
        // Pushed in reverse so that the stack yields the first child first.
        for (auto child = e->children_.rbegin(); child != e->children_.rend(); ++child)
            pending.emplace_back(*child, active);
    }
}

void Engine::refreshActive(Entity& e) {
    std::vector<Component*> activated, deactivated;
    std::vector<Entity*> wentInactive;
    bool parentActive = e.parent_ ? e.parent_->activeInHierarchy_ : true;
    collectTransitions(e, parentActive, activated, deactivated, wentInactive);
    for (Component* c : deactivated) deactivate(*c);
    // Deactivating an entity stops the sequences its components run.
    for (Entity* inactive : wentInactive)
        for (auto& c : inactive->components_) scheduler_.stopAll(*c);
    activate(activated);
}

// Goes through the components in type order; the stable sort keeps the gathering order among
// equals. The onCreate of one component is followed directly by its own onActivate, so a later one
// in the list may not have been created yet.
void Engine::activate(std::vector<Component*>& components) {
    if (components.size() > 1)
        std::stable_sort(components.begin(), components.end(),
                         [](Component* a, Component* b) { return a->type_->order < b->type_->order; });
    for (Component* c : components) {
        if (c->destroyed_ || !c->entity_->activeInHierarchy_) continue;
        if (!c->created_) {
            // Set before the call so that a nested activation from onCreate cannot run it again.
            c->created_ = true;
            c->onCreate();
        }
        // Tested afresh because onCreate may have disabled, deactivated or destroyed the
        // component, or a nested call may have made it live.
        if (c->enabled_ && !c->live_ && !c->destroyed_ && c->entity_->activeInHierarchy_) {
            c->live_ = true;
            c->onActivate();
            if (!c->firstRunDone_) pendingFirstRun_.emplace_back(c);
        }
    }
}

void Engine::deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDeactivate();
}

// Marks the root, since unloadScene looks at roots: keeping a child keeps its whole tree.
void Engine::keepAcrossLoads(Entity& entity) {
    entity.root().kept_ = true;
}

void Engine::goLive(const std::vector<Entity*>& built) {
    // Roots of the load are those whose parent was not built with them.
    std::vector<Entity*> roots;
    for (Entity* e : built)
        if (!e->parent_ || !e->parent_->building_) roots.push_back(e);
    // Cleared after the roots are found, because that test reads the parents' flags, and before
    // the walk, which treats building entities as inactive.
    for (Entity* e : built) e->building_ = false;
    // One activation for the whole load, so type order holds across all of its roots.
    std::vector<Component*> activated, deactivated;
    std::vector<Entity*> wentInactive;
    for (Entity* root : roots) {
        bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
        collectTransitions(*root, parentActive, activated, deactivated, wentInactive);
    }
    activate(activated);
}

// ---- destruction -------------------------------------------------------------------------------

void Engine::destroy(Entity& entity, float delay) {
    // Even with no delay, destruction waits for processDestroyQueue. The due time is in scaled
    // time, so a time scale of 0 holds delayed requests back.
    destroyQueue_.push_back({Ref<Entity>(&entity), {}, clock_.time + std::max(0.0f, delay)});
}

void Engine::destroy(Component& component, float delay) {
    destroyQueue_.push_back({{}, Ref<Component>(&component), clock_.time + std::max(0.0f, delay)});
}

static void collectSubtree(Entity& top, std::vector<Entity*>& out) {
    std::vector<Entity*> pending{&top};
    while (!pending.empty()) {
        Entity* e = pending.back();
        pending.pop_back();
        out.push_back(e);
        for (auto child = e->children().rbegin(); child != e->children().rend(); ++child)
            pending.push_back(*child);
    }
}

// Works in two passes: the whole subtree is marked and deactivated before the first onDestroy
// runs, so that callback finds its relatives already inactive.
void Engine::destroyNow(Entity& entity) {
    if (entity.destroyed_) return;
    std::vector<Entity*> subtree;
    collectSubtree(entity, subtree);
    for (Entity* e : subtree) {
        e->destroyed_ = true;
        e->activeInHierarchy_ = false;
        for (auto& c : e->components_) deactivate(*c);
    }
    for (Entity* e : subtree)
        for (auto& c : e->components_) destroyNow(*c);
    // Unlinks the top from a surviving parent; links inside the subtree can stay, as its members
    // are purged together.
    if (entity.parent_) std::erase(entity.parent_->children_, &entity);
    entity.parent_ = nullptr;
    needsPurge_ = true;
}

// Sequences and delayed calls are dropped before onDestroy. A component whose onCreate has not run
// gets no onDestroy.
void Engine::destroyNow(Component& c) {
    if (c.destroyed_) return;
    deactivate(c);
    scheduler_.stopAll(c);
    invoker_.cancel(c);
    c.destroyed_ = true;
    if (c.created_) c.onDestroy();
    needsPurge_ = true;
}

void Engine::processDestroyQueue(bool all) {
    // Indexed, with the size read anew, because callbacks may queue more: a zero-delay request
    // made in an onDestroy is handled in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        PendingDestroy& p = destroyQueue_[i];
        if (!all && clock_.time + kDueSlack < p.due) continue;
        // Copied out before the callbacks, which can grow the queue and leave p dangling.
        Ref<Entity> entity = p.entity;
        Ref<Component> component = p.component;
        p.due = -1.0;  // handled
        if (Entity* e = entity.get()) destroyNow(*e);
        if (Component* c = component.get()) destroyNow(*c);
    }
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return p.due < 0.0; });
}

void Engine::purgeDead() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    auto dead = [](Component* c) { return c->destroyed_; };
    // The step lists hold raw pointers, so they are swept before the components they point to are
    // freed.
    std::erase_if(frameList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(physicsList_, dead);
    for (auto& e : entities_)
        std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyed_; });
}

void Engine::unloadScene() {
    // Frees entities at once, so it must not run while a component callback is on the stack;
    // requestSceneChange offers a point after those.
    std::vector<Entity*> roots;
    for (auto& e : entities_)
        if (!e->parent_ && !e->kept_ && !e->destroyed_) roots.push_back(e.get());
    for (Entity* e : roots) destroyNow(*e);
    scheduler_.purge();
    purgeDead();
    for (auto& [type, s] : systems_) s->sceneUnloaded();
}

// ---- queries -----------------------------------------------------------------------------------

Entity* Engine::findWithTag(std::string_view tag) const {
    for (auto& e : entities_)
        if (e->activeInHierarchy_ && e->tag_ == tag) return e.get();
    return nullptr;
}

std::vector<Entity*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (e->activeInHierarchy_ && e->tag_ == tag) out.push_back(e.get());
    return out;
}

Entity* Engine::find(std::string_view name) const {
    for (auto& e : entities_)
        if (e->activeInHierarchy_ && e->name_ == name) return e.get();
    return nullptr;
}

void Engine::sendMessage(Entity& entity, std::string_view method, const Arg& argument) {
    // References are taken first, because a called method may add or destroy components of this
    // entity.
    std::vector<Ref<Component>> targets;
    for (auto& c : entity.components_)
        if (!c->destroyed_ && c->type_->method(method)) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && !c->destroyed_) c->type_->method(method)->call(*c, argument);
}

// ---- frames ------------------------------------------------------------------------------------

template <class F>
void Engine::dispatch(std::vector<Component*>& list, F&& call) {
    // The list may grow while it runs; components added now start next frame.
    size_t count = list.size();
    // Indexed because a callback may attach components and reallocate the list. Components still
    // awaiting onFirstRun are passed over, so a new one gets no physics step before it.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->live_ && c->firstRunDone_ && !c->destroyed_) call(*c);
    }
}

void Engine::runFixedSteps() {
    // Catches fixed time up with scaled time in whole steps. With a step of 0.02, fixedTime at
    // 0.10 and time at 0.15, it runs steps for 0.12 and 0.14 and leaves the remaining 0.01 for
    // later frames.
    while (clock_.fixedTime + clock_.fixedDeltaTime <= clock_.time + kDueSlack) {
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        dispatch(physicsList_, [](Component& c) { c.onPhysicsStep(); });
        for (auto& [type, s] : systems_) s->physicsStep(clock_.fixedDeltaTime);
        clock_.inFixedStep = false;
    }
}

void Engine::runFirstRuns() {
    // Swapped out so that components activated by these callbacks wait for the next frame. One
    // that is off right now leaves the queue, and its next activation queues it again.
    std::vector<Ref<Component>> pending;
    pending.swap(pendingFirstRun_);
    std::vector<Component*> ready;
    for (auto& ref : pending)
        if (Component* c = ref.get(); c && c->live_ && !c->firstRunDone_ && !c->destroyed_)
            ready.push_back(c);
    std::stable_sort(ready.begin(), ready.end(),
                     [](Component* a, Component* b) { return a->type_->order < b->type_->order; });
    for (Component* c : ready) {
        // An earlier onFirstRun may have switched this one off, and a component toggled while
        // waiting can be listed twice.
        if (!c->live_ || c->firstRunDone_ || c->destroyed_) continue;
        c->firstRunDone_ = true;
        c->onFirstRun();
    }
}

void Engine::step(float frameTime) {
    frameTime = std::max(0.0f, frameTime);
    inFrame_ = true;
    Clock& k = clock_;
    k.frameCount++;
    k.unscaledDeltaTime = frameTime;
    k.unscaledTime += frameTime;
    // The cap applies before the scale: a frame of 0.5 with a cap of 0.1 and a scale of 0.5
    // advances time by 0.05, while unscaledTime gains 0.5. This also bounds the fixed steps a slow
    // frame can cause.
    k.deltaTime = std::min(frameTime, k.maximumDeltaTime) * k.timeScale;
    k.time += k.deltaTime;

    for (auto& [type, s] : systems_) s->beginFrame();
    runFixedSteps();
    runFirstRuns();
    dispatch(frameList_, [](Component& c) { c.onFrame(); });
    invoker_.runDue();
    scheduler_.resumeDue();
    for (auto& [type, s] : systems_) s->animate(k.deltaTime);
    dispatch(lateList_, [](Component& c) { c.onLateFrame(); });
    for (auto& [type, s] : systems_) s->afterLateFrame(k.deltaTime);
    for (auto& [type, s] : systems_) s->render();
    scheduler_.resumeEndOfFrame();
    processDestroyQueue(false);
    scheduler_.purge();
    purgeDead();
    if (sceneChange_) {
        // Moved out and cleared before the call, so a change can request another, which then runs
        // at the end of the next frame.
        auto change = std::move(sceneChange_);
        sceneChange_ = nullptr;
        change();
    }
    inFrame_ = false;
    for (auto& [type, s] : systems_) s->endFrame();
}

void Engine::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    // References guard against components destroyed by another's quit callback.
    std::vector<Ref<Component>> live;
    for (auto& e : entities_)
        for (auto& c : e->components_)
            if (c->live_) live.emplace_back(c.get());
    for (auto& ref : live)
        if (Component* c = ref.get()) c->onApplicationQuit();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->second->shutdown();
}

Registry& registryOf(Engine& engine) {
    return engine.registry();
}

// ---- shorthands --------------------------------------------------------------------------------

void invoke(Component& component, std::string_view method, float seconds) {
    component.invoke(method, seconds);
}
void cancelInvoke(Component& component, std::string_view method) {
    Engine::current().invoker().cancel(component, method);
}
bool isInvoking(const Component& component, std::string_view method) {
    return Engine::current().invoker().isInvoking(component, method);
}
// Goes through the current engine, not the entity's own, which matters when engines are nested.
void destroy(Entity& entity, float delay) {
    Engine::current().destroy(entity, delay);
}
void destroy(Component& component, float delay) {
    Engine::current().destroy(component, delay);
}

}  // namespace vb
