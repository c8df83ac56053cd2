#pragma once
// An event wired in a scene file (calls of named methods on components of named entities), plus
// listeners added by code. Removing the code listeners leaves the scene's calls in place.
//
// Scene form: [{"target": "#id", "component": "Type", "method": "Name", "argument": 3}]
// For an event that carries a value (a toggle's bool, a slider's float), a call to a method that takes
// such a value and has no "argument" of its own receives the event's value.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeDesc.h"

namespace vb {

class Entity;

struct SceneCall {
    Ref<Entity> target;
    const TypeDesc* type = nullptr;
    const MethodDesc* method = nullptr;
    Arg argument;
    bool hasArgument = false;
    void invoke(const Arg& eventValue) const;
};

template <class... A>
class SceneEventT {
    static_assert(sizeof...(A) <= 1, "a scene event carries at most one value");

public:
    std::vector<SceneCall> calls;
    Event<A...> listeners;

    template <class F>
    int addListener(F&& fn) {
        return listeners.add(std::function<void(A...)>(std::forward<F>(fn)));
    }
    void removeListener(int token) { listeners.remove(token); }
    void removeAllListeners() { listeners.clear(); }
    size_t persistentCount() const { return calls.size(); }

    void invoke(A... value) const {
        Arg eventValue = toArg(value...);
        for (const SceneCall& call : calls) call.invoke(eventValue);
        listeners.invoke(value...);
    }

private:
    static Arg toArg() { return {}; }
    template <class V>
    static Arg toArg(V v) {
        return Arg(v);
    }
};

using SceneEvent = SceneEventT<>;

}  // namespace vb
