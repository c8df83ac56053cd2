/*
 * Keeps started coroutines in a list and resumes each one when its latest wait comes due. An
 * awaitable builds a Wait stamped with the current frame, its awaiter copies that into the entry's
 * SequenceState, and a later pass tests it against the clock. Stopping or finishing only marks an
 * entry dead; purge() destroys the coroutine afterwards, because a sequence may still be executing
 * when it is marked.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vb {

namespace {
// Seconds of tolerance, so that rounding in the summed clock does not wake a wait one frame late.
constexpr double kDueSlack = 1e-6;
}

Scheduler::~Scheduler() {
    entries_.clear();
}

void Scheduler::start(Component& owner, std::string name, Sequence sequence) {
    if (!sequence.valid()) return;
    auto entry = std::make_unique<Entry>(Entry{&owner, std::move(name), std::move(sequence), {}});
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // The awaiters write through this pointer, so it must be set before the first resume. The
    // entry lives on the heap, so the address holds when the vector grows.
    e.root.handle().promise().state = &e.state;
    e.state.current = e.root.handle();
    // A sequence runs at once up to its first wait.
    resume(e);
}

// Continues the innermost coroutine: while a nested sequence runs, current is the child, not the
// root.
void Scheduler::resume(Entry& e) {
    // Every suspension writes its own wait, so the old one needs no clearing.
    e.state.current.resume();
    if (e.state.finished) e.dead = true;
}

// Marks every entry of that name, since start() allows duplicates. A sequence that stops itself
// still runs on to its next suspension.
void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& e : entries_)
        if (e->owner == &owner && e->name == name) e->dead = true;
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) e->dead = true;
}

void Scheduler::stopAllEntries() {
    for (auto& e : entries_) e->dead = true;
}

bool Scheduler::running(const Component& owner, std::string_view name) const {
    for (auto& e : entries_)
        if (!e->dead && e->owner == &owner && (name.empty() || e->name == name)) return true;
    return false;
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (auto& e : entries_) n += !e->dead;
    return n;
}

bool Scheduler::ready(const Wait& w) const {
    using K = Wait::Kind;
    if (w.kind == K::EndOfFrame) return false;
    if (clock_.frameCount <= w.frame) return false;  // never twice in the frame it waited in
    switch (w.kind) {
        case K::None:
        case K::Frame:
            return true;
        case K::Scaled:
            return clock_.time + kDueSlack >= w.until;
        case K::Real:
            return clock_.unscaledTime + kDueSlack >= w.until;
        case K::Until:
            // An empty predicate counts as already true.
            return !w.predicate || w.predicate();
        case K::EndOfFrame:
            return false;
    }
    return false;
}

void Scheduler::resumeDue() {
    // Goes by index and rereads the size because a resumed sequence may start another, which
    // appends to the vector. The frame check in ready() keeps such a newcomer from resuming in
    // this pass.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && ready(e.state.wait)) resume(e);
    }
}

void Scheduler::resumeEndOfFrame() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.state.wait.kind == Wait::Kind::EndOfFrame) resume(e);
    }
}

void Scheduler::purge() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

// Awaitables

static Wait makeWait(Wait::Kind kind, double until = 0.0) {
    Wait w;
    w.kind = kind;
    w.until = until;
    w.frame = Time::clock().frameCount;
    return w;
}

WaitAwaiter seconds(float s) {
    if (s <= 0.0f) return {makeWait(Wait::Kind::Frame)};
    return {makeWait(Wait::Kind::Scaled, Time::clock().time + s)};
}
WaitAwaiter realSeconds(float s) {
    if (s <= 0.0f) return {makeWait(Wait::Kind::Frame)};
    return {makeWait(Wait::Kind::Real, Time::clock().unscaledTime + s)};
}
WaitAwaiter nextFrame() {
    return {makeWait(Wait::Kind::Frame)};
}
WaitAwaiter endOfFrame() {
    return {makeWait(Wait::Kind::EndOfFrame)};
}
WaitAwaiter until(std::function<bool()> predicate) {
    Wait w = makeWait(Wait::Kind::Until);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

void Sequence::promise_type::unhandled_exception() {
    log("A timed sequence stopped on an exception");
    if (state) state->finished = true;
}

}  // namespace vb
