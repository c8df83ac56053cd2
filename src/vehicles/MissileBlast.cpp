#include "vehicles/MissileBlast.h"
#include "platform/core/TypeInfo.h"

#include <set>

#include "platform/character/Projectile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace vb;

void MissileBlast::describe(TypeInfo<MissileBlast>& t) {
    t.field("radius", &MissileBlast::radius)
        .field("force", &MissileBlast::force)
        .field("upwardsModifier", &MissileBlast::upwardsModifier);
}

void MissileBlast::onCreate() {
    if (auto* p = getComponent<Projectile>()) p->hit.add(this, &MissileBlast::onHit);
}

void MissileBlast::onDestroy() {
    if (auto* p = getComponent<Projectile>()) p->hit.remove(this, &MissileBlast::onHit);
}

void MissileBlast::onHit(Projectile&, const RaycastHit& hit) {
    explode(hit.point);
}

void MissileBlast::explode(const Vec3& centre) {
    // EXPLOSION EFFECT: the particles kit's explode() takes over the push (and adds the fire and the
    // damage by the character package's hook) once it is in the build.
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (!world) return;
    std::set<RigidBody*> pushed;
    for (Collider* c : world->overlapSphere(centre, radius, kAllLayers, QueryTriggers::Ignore)) {
        RigidBody* body = c->attachedRigidbody();
        if (!body || body->isKinematic() || !pushed.insert(body).second) continue;
        body->addExplosionForce(force, centre, radius, upwardsModifier, ForceMode::Impulse);
    }
}
