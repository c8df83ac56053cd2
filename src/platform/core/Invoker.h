/*
 * Holds a list of pending calls, each with its owner, method, due time and repeat rate, against a
 * clock supplied from outside. Cancelling with the default empty name drops all of an owner's
 * calls, which is what forget relies on.
 */
#pragma once
// Delayed calls by method name, due in scaled time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace vb {

class Component;
struct Clock;
struct MethodDesc;

class Invoker {
public:
    explicit Invoker(const Clock& clock) : clock_(clock) {}
    void invoke(Component& owner, std::string_view method, float delay, float repeatRate = 0.0f);
    void cancel(const Component& owner, std::string_view method = {});  // empty name: all of owner's
    bool isInvoking(const Component& owner, std::string_view method = {}) const;
    void runDue();
    void forget(const Component& owner) { cancel(owner); }
    size_t pending() const;

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        const MethodDesc* method;
        double due;
        float repeatRate;
        uint64_t seq;
        bool dead = false;
    };
    // Held by reference, so the clock must outlive this object.
    const Clock& clock_;
    std::vector<Call> calls_;
    uint64_t nextSeq_ = 0;
};

}  // namespace vb
