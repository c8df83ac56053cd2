#pragma once
// Base of components the game wants exactly one live instance of per type T, reachable from anywhere:
//
//   class ScreenManager : public Singleton<ScreenManager> { ... };
//   ScreenManager* screens = ScreenManager::Instance();
//
// Instance() finds an active T in the loaded scenes or makes one on a new entity named after T. A
// second T that is created destroys its own entity; the registered one survives scene changes.
// After the application-quit event Instance() returns nothing.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/SingletonInstances.h"

template <class T>
class Singleton : public vb::Component {
public:
    static T* Instance();
    static bool HasInstance() { return !IsDestroyed(); }
    static bool IsDestroyed() { return live(state()) == nullptr; }

    // A derived type that defines its own creation step replaces this one.
    void onCreate() override;
    void onApplicationQuit() override;

protected:
    static SingletonInstances::Slot& state() { return SingletonInstances::current().of(typeid(T)); }
    static T* live(const SingletonInstances::Slot& slot) {
        vb::Component* c = slot.instance.get();
        return c && !c->destroyed() && !c->entity().destroyed() ? dynamic_cast<T*>(c) : nullptr;
    }
    static std::string typeName() { return vb::kindNameOf<T>(); }
};

template <class T>
T* Singleton<T>::Instance() {
    SingletonInstances::Slot& slot = state();
    if (slot.applicationIsQuitting) {
        vb::log(
            typeName() +
            " [Ketch.Singleton] is already destroyed. Returning null. Please check HasInstance first before "
            "accessing instance in destructor.");
        return nullptr;
    }
    if (T* found = live(slot)) return found;
    vb::Engine& engine = vb::Engine::current();
    T* found = engine.findFirst<T>();
    if (!found) found = &engine.createEntity(typeName()).addComponent<T>();
    slot.instance = found;
    return found;
}

template <class T>
void Singleton<T>::onCreate() {
    SingletonInstances::Slot& slot = state();
    T* self = dynamic_cast<T*>(this);
    if (T* registered = live(slot); registered && registered != self) {
        engine().destroy(entity());
        return;
    }
    slot.instance = self;
    engine().keepAcrossLoads(entity());
}

template <class T>
void Singleton<T>::onApplicationQuit() {
    SingletonInstances::Slot& slot = state();
    slot.applicationIsQuitting = true;
    slot.instance.reset();
    vb::log("[Singleton] The instance of " + typeName() + " was destroyed by the application-quit event.");
}
