#pragma once
// Where Singleton<T> keeps its class-level state: one slot per T, owned by the running engine, so each
// run (and each test world) starts with no instance and without the quitting flag of an earlier one.
#include <map>
#include <typeindex>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace vb {
class Component;
}

class SingletonInstances : public vb::System {
public:
    struct Slot {
        vb::Ref<vb::Component> instance;
        bool applicationIsQuitting = false;
    };

    explicit SingletonInstances(vb::Engine& engine) : System(engine) {}
    static SingletonInstances& current();

    Slot& of(std::type_index type) { return slots_[type]; }

private:
    std::map<std::type_index, Slot> slots_;
};
