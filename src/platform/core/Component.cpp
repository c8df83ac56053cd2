/*
 * Forwards a component's requests to the engine that owns its entity: enabling goes to the engine
 * itself, delayed calls to its invoker and sequences to its scheduler. The component passes itself
 * along as the owner, so its cancel and stop calls concern only its own work.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace vb {

Component::~Component() = default;

Transform& Component::transform() const {
    return entity_->transform();
}
// Reached through entity_, which is null until it is set, so nothing here that needs the engine
// may be called from a component's constructor.
Engine& Component::engine() const {
    return entity_->engine();
}
void Component::enabled(bool value) {
    engine().setEnabled(*this, value);
}

void Component::invoke(std::string_view method, float seconds) {
    engine().invoker().invoke(*this, method, seconds);
}
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    engine().invoker().invoke(*this, method, delay, rate);
}
void Component::cancelInvoke() {
    engine().invoker().cancel(*this);
}
void Component::cancelInvoke(std::string_view method) {
    if (!method.empty()) engine().invoker().cancel(*this, method);
}
bool Component::isInvoking() const {
    return engine().invoker().isInvoking(*this);
}
bool Component::isInvoking(std::string_view method) const {
    return engine().invoker().isInvoking(*this, method);
}

// A refused sequence is dropped silently. Only destruction and the entity's activity are tested,
// so a disabled component on an active entity passes.
void Component::start(std::string name, Sequence sequence) {
    // Like an inactive entity, a destroyed or inactive component starts nothing.
    if (destroyed_ || !entity_->activeInHierarchy()) return;
    engine().scheduler().start(*this, std::move(name), std::move(sequence));
}
void Component::stop(std::string_view name) {
    engine().scheduler().stop(*this, name);
}
void Component::stopAll() {
    engine().scheduler().stopAll(*this);
}

}  // namespace vb
