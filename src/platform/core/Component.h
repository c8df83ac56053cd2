#pragma once
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace vb {

class Entity;
class Engine;
class Transform;
class Collider;
struct Collision;
struct TypeDesc;

// Steps a component type overrides; the engine only dispatches those.
enum Step : uint32_t {
    kStepFrame = 1u << 0,
    kStepLateFrame = 1u << 1,
    kStepPhysics = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeDesc& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Steps the engine calls (see the frame order in Engine.h). All do nothing unless overridden.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFirstRun() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    // What the run report lists this component's entity as ("pedestrian", "enemy", ...); null: nothing.
    virtual const char* reportKind() const { return nullptr; }

    // Delayed calls by registered method name, in scaled time.
    void invoke(std::string_view method, float seconds);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // Timed sequences; they stop when this component's entity is deactivated or destroyed.
    void start(std::string name, Sequence sequence);
    void stop(std::string_view name);
    void stopAll();

private:
    friend class Engine;
    Entity* entity_ = nullptr;
    const TypeDesc* type_ = nullptr;
    uint64_t order_ = 0;
    uint32_t steps_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // active and enabled, onActivate delivered
    bool firstRunDone_ = false;
    bool destroyed_ = false;
};

}  // namespace vb
