#pragma once
// An engine service (physics world, UI, animation, store, ...) with hooks at fixed points of a frame.

namespace vb {

class Engine;

class System {
public:
    explicit System(Engine& engine) : engine_(engine) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual void beginFrame() {}           // read input
    virtual void physicsStep(float) {}     // after every component's onPhysicsStep
    virtual void animate(float) {}         // after timed sequences, before onLateFrame
    virtual void afterLateFrame(float) {}  // UI animation
    virtual void render() {}
    virtual void endFrame() {}       // after destruction and any scene change
    virtual void sceneUnloaded() {}  // every entity not kept across loads is gone
    virtual void shutdown() {}       // once, after onApplicationQuit

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace vb
