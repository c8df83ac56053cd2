// Trigger and collision reports: the touching pairs of a step are diffed against the last step's and
// delivered in key order (lower collider id first), after Bullet has finished.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace vb {

namespace {

// The lower id fills the top 32 bits, the higher id sits above bit 0, and bit 0 tells a trigger
// pair from a collision. Ids 3 and 7 on a trigger give 3 in the upper half and 15 in the lower.
// Ids must stay below 2^31, or the shifted higher id would run into the lower one's bits.
uint64_t pairKey(uint32_t lo, uint32_t hi, bool trigger) {
    return (uint64_t(lo) << 32) | (uint64_t(hi) << 1) | (trigger ? 1u : 0u);
}
bool isTriggerKey(uint64_t key) {
    return key & 1u;
}

// A body state outlives its component until a later flush, so the component can already be null
// here.
Ref<RigidBody> bodyRef(const ColliderState* s) {
    return s->body && s->body->component ? Ref<RigidBody>(s->body->component) : Ref<RigidBody>();
}
// impactVelocity is taken in carryIn before Bullet solves the step, so reports give the speed
// before the impact rather than after it.
Vec3 velocityOf(const ColliderState* s) {
    return s->body ? s->body->impactVelocity : Vec3(0.0f);
}

bool canReceive(const Component& c) {
    return c.isActiveAndEnabled() && !c.destroyed() && !c.entity().destroyed();
}

// The collider's own components, then its body's when the body sits on another entity.
template <class F>
void forEachReceiver(Collider* collider, RigidBody* body, F&& call) {
    auto run = [&](Entity& e) {
        if (e.destroyed()) return;
        size_t count = e.components().size();  // added while reporting: from the next report on
        // The second bound guards against callbacks that remove components and shorten the list.
        for (size_t i = 0; i < count && i < e.components().size(); ++i) {
            Component* c = e.components()[i].get();
            if (canReceive(*c)) call(*c);
        }
    };
    if (collider) run(collider->entity());
    if (body && (!collider || &body->entity() != &collider->entity())) run(body->entity());
}

}  // namespace

// Bullet hands back one object per body, whose user pointer is the BodyState; statics and triggers
// point at their ColliderState directly. For a body with several solids the child index picks one,
// which works because buildShape adds the children in the order of solids.
ColliderState* PhysicsScene::colliderOf(const btCollisionObject* o, int childIndex) {
    if (!(o->getUserIndex2() & kObjBodySolid)) return static_cast<ColliderState*>(o->getUserPointer());
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.size() == 1) return b->solids[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[childIndex];
}

ReportEvent PhysicsScene::makeEvent(ReportEvent::Kind kind, const PairState& p) const {
    return ReportEvent{kind,
                       Ref<Collider>(p.a->collider),
                       Ref<Collider>(p.b->collider),
                       bodyRef(p.a),
                       bodyRef(p.b),
                       velocityOf(p.a),
                       velocityOf(p.b),
                       0,
                       0};
}

// Turns this step's manifolds into sorted keys, then walks them alongside the last step's sorted
// pairs to find what entered, stayed or left. Both lists must be in key order for this, and
// nextPairs_ comes out in that order too.
void PhysicsScene::collectAndReport() {
    touches_.clear();
    touchKeys_.clear();
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // The first contact stands for the whole manifold when looking up the two colliders.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderState* a = colliderOf(m->getBody0(), first.m_index0);
        ColliderState* b = colliderOf(m->getBody1(), first.m_index1);
        if (!a || !b || a == b || !a->collider || !b->collider) continue;
        if (a->id > b->id) std::swap(a, b);
        touchKeys_.push_back({pairKey(a->id, b->id, a->trigger || b->trigger), uint32_t(touches_.size())});
        touches_.push_back({a, b, m});
    }
    // The index breaks ties, so contacts from several manifolds of one pair keep the dispatcher's
    // order.
    std::sort(touchKeys_.begin(), touchKeys_.end(), [](const TouchKey& x, const TouchKey& y) {
        return x.key != y.key ? x.key < y.key : x.index < y.index;
    });

    nextPairs_.clear();
    events_.clear();
    contacts_.clear();
    auto enter = [&](size_t first, size_t last) {
        const Touch& t = touches_[touchKeys_[first].index];
        PairState p{touchKeys_[first].key, t.a, t.b};
        ++t.a->touching;
        ++t.b->touching;
        nextPairs_.push_back(p);
        bool trigger = isTriggerKey(p.key);
        events_.push_back(makeEvent(trigger ? ReportEvent::TriggerEnter : ReportEvent::CollisionEnter, p));
        if (trigger) return;
        auto& contacts = contacts_;
        events_.back().contactsBegin = uint32_t(contacts.size());
        for (size_t k = first; k < last; ++k) {
            const btPersistentManifold* m = touches_[touchKeys_[k].index].manifold;
            // Bullet's normal points from body 1 to body 0; contacts are seen from a.
            bool aIsBody0 = colliderOf(m->getBody0(), m->getContactPoint(0).m_index0) == t.a;
            for (int n = 0; n < m->getNumContacts(); ++n) {
                const btManifoldPoint& pt = m->getContactPoint(n);
                Vec3 normal = toVec3(pt.m_normalWorldOnB);
                contacts.push_back(
                    {(toVec3(pt.getPositionWorldOnA()) + toVec3(pt.getPositionWorldOnB())) * 0.5f,
                     aIsBody0 ? normal : -normal, pt.getDistance()});
            }
        }
        events_.back().contactsEnd = uint32_t(contacts.size());
    };
    auto leave = [&](const PairState& p) {
        --p.a->touching;
        --p.b->touching;
        bool trigger = isTriggerKey(p.key);
        events_.push_back(makeEvent(trigger ? ReportEvent::TriggerExit : ReportEvent::CollisionExit, p));
    };
    // If the last step held keys 10 and 20 and this one has 20 and 30, then 10 leaves, 20 stays
    // and 30 enters.
    size_t j = 0;
    for (size_t i = 0; i < touchKeys_.size();) {
        size_t last = i + 1;
        while (last < touchKeys_.size() && touchKeys_[last].key == touchKeys_[i].key) ++last;
        uint64_t key = touchKeys_[i].key;
        while (j < pairs.size() && pairs[j].key < key) leave(pairs[j++]);
        // A pair that stays keeps its touching counts; it gets an event only when it is a trigger.
        if (j < pairs.size() && pairs[j].key == key) {
            nextPairs_.push_back(pairs[j++]);
            if (isTriggerKey(key)) events_.push_back(makeEvent(ReportEvent::TriggerStay, nextPairs_.back()));
        } else {
            enter(i, last);
        }
        i = last;
    }
    while (j < pairs.size()) leave(pairs[j++]);
    // Swapped before delivery, since a callback may destroy a collider and takeExits then has to
    // find this step's pairs.
    pairs.swap(nextPairs_);

    // Exits of colliders switched off since the last reports come first.
    std::vector<ReportEvent> exits;
    // Moved to a local list, because a callback that destroys a collider makes deliverExitsNow
    // erase from pendingExits.
    exits.swap(pendingExits);
    deliver(exits);
    deliver(events_);
}

void PhysicsScene::deliver(std::vector<ReportEvent>& events) {
    if (events.empty() || shutDown) return;
    // Deliveries nest when a callback destroys a collider, so the old value is restored; flush
    // stays blocked until the outermost one ends.
    bool wasReporting = reporting;
    reporting = true;
    for (const ReportEvent& e : events) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
    reporting = wasReporting;
}

void PhysicsScene::deliverSide(const ReportEvent& e, bool sideA) {
    Collider* self = (sideA ? e.a : e.b).get();
    Collider* other = (sideA ? e.b : e.a).get();
    RigidBody* body = (sideA ? e.bodyA : e.bodyB).get();
    if (!self || !other || self->destroyed()) return;  // a destroyed side hears nothing more
    switch (e.kind) {
        case ReportEvent::TriggerEnter:
            forEachReceiver(self, body, [&](Component& c) { c.onTriggerEnter(*other); });
            return;
        case ReportEvent::TriggerStay:
            forEachReceiver(self, body, [&](Component& c) { c.onTriggerStay(*other); });
            return;
        case ReportEvent::TriggerExit:
            forEachReceiver(self, body, [&](Component& c) { c.onTriggerExit(*other); });
            return;
        default:
            break;
    }
    Collision collision;
    collision.collider = sideA ? e.b : e.a;
    collision.thisCollider = sideA ? e.a : e.b;
    collision.rigidbody = sideA ? e.bodyB : e.bodyA;
    collision.velocity = sideA ? e.velocityB : e.velocityA;
    // The other side's velocity as seen from this one: with a at 3 and b at -1 along x, side a
    // gets -4 and side b gets 4.
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    if (e.contactsEnd > e.contactsBegin)
        collision.contacts.assign(contacts_.begin() + e.contactsBegin, contacts_.begin() + e.contactsEnd);
    // Contacts were stored as seen from a; this is side b's own copy, so turning it leaves
    // contacts_ as it was.
    if (!sideA)
        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
    if (e.kind == ReportEvent::CollisionEnter)
        forEachReceiver(self, body, [&](Component& c) { c.onCollisionEnter(collision); });
    else
        forEachReceiver(self, body, [&](Component& c) { c.onCollisionExit(collision); });
}

// Builds the exit events first and then drops the pairs, so the next report doesn't find them
// leaving a second time. The order of the remaining pairs is kept, as the merge in
// collectAndReport needs.
std::vector<ReportEvent> PhysicsScene::takeExits(ColliderState& s) {
    std::vector<ReportEvent> out;
    if (s.touching > 0) {
        for (const PairState& p : pairs) {
            if (p.a != &s && p.b != &s) continue;
            out.push_back(
                makeEvent(isTriggerKey(p.key) ? ReportEvent::TriggerExit : ReportEvent::CollisionExit, p));
            --p.a->touching;
            --p.b->touching;
        }
        std::erase_if(pairs, [&](const PairState& p) { return p.a == &s || p.b == &s; });
    }
    return out;
}

void PhysicsScene::queueExits(ColliderState& s) {
    for (ReportEvent& e : takeExits(s)) pendingExits.push_back(std::move(e));
}

// Used on destruction, where waiting for the next report would leave the events without a collider
// to name.
void PhysicsScene::deliverExitsNow(ColliderState& s) {
    std::vector<ReportEvent> now = takeExits(s);
    // Exits queued earlier that name this collider go now too, while it still exists.
    Ref<Collider> self(s.collider);
    for (auto it = pendingExits.begin(); it != pendingExits.end();) {
        if (it->a == self || it->b == self) {
            now.push_back(std::move(*it));
            it = pendingExits.erase(it);
        } else {
            ++it;
        }
    }
    deliver(now);
}

}  // namespace vb
