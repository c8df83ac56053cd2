/*
 * Keeps delayed and repeating calls to named methods and runs them when scaled time reaches their
 * due time. invoke appends an entry, cancel marks entries dead, and runDue calls what is due and
 * then erases the dead ones. Erasing is left to the end of runDue because it works with indexes
 * into the list.
 */
#include "platform/core/Invoker.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeDesc.h"

namespace vb {

namespace {
// Frame times add up with rounding; a call due "now" must not slip a frame.
constexpr double kDueSlack = 1e-6;
}  // namespace

void Invoker::invoke(Component& owner, std::string_view method, float delay, float repeatRate) {
    const MethodDesc* m = owner.type().method(method);
    if (!m || m->arg != ArgKind::None) {
        log("Delayed call \"" + std::string(method) + "\" on " + owner.type().name +
            ": no such method without arguments; nothing will be called");
        return;
    }
    calls_.push_back({Ref<Component>(&owner), &owner, m, clock_.time + std::max(0.0f, delay),
                      std::max(0.0f, repeatRate), nextSeq_++});
}

void Invoker::cancel(const Component& owner, std::string_view method) {
    // The owner is matched by address without being dereferenced, and an empty method name matches
    // each of its calls.
    for (auto& c : calls_)
        if (c.ownerKey == &owner && (method.empty() || c.method->name == method)) c.dead = true;
}

bool Invoker::isInvoking(const Component& owner, std::string_view method) const {
    for (auto& c : calls_)
        if (!c.dead && c.ownerKey == &owner && (method.empty() || c.method->name == method)) return true;
    return false;
}

size_t Invoker::pending() const {
    return std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; });
}

void Invoker::runDue() {
    // Calls made while this runs wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].dead && clock_.time + kDueSlack >= calls_[i].due) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due) {
        if (calls_[i].dead) continue;
        Component* owner = calls_[i].owner.get();
        // Owner and method are copied out because the call may add entries and reallocate the
        // list.
        const MethodDesc* method = calls_[i].method;
        if (!owner || owner->destroyed()) {
            calls_[i].dead = true;
            continue;
        }
        // Updated before the call, so a cancel from inside the method sticks. The next time counts
        // from the previous due time: due 1.0 with rate 0.5, run at 1.2, becomes 1.5. An entry
        // runs at most once per pass, so a late one catches up over several frames.
        if (calls_[i].repeatRate > 0.0f)
            calls_[i].due += calls_[i].repeatRate;
        else
            calls_[i].dead = true;
        method->call(*owner, {});
    }
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

}  // namespace vb
