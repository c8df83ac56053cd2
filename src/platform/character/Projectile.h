#pragma once
// A bullet or missile in flight. Every physics step it sweeps a sphere along the way it will move
// in that step, so no speed carries it through a thin wall or a target between two steps; the first
// thing it meets, other than its shooter or an entity with an ignored tag, ends the flight. A Health
// there (on the hit entity or above it) takes the damage, which falls off linearly from the maximum
// at dropOffStart metres flown to the minimum at dropOffEnd. Without a RigidBody the projectile
// moves itself at its velocity, ignoring gravity; with one, it flies as the body does.
#include <string>
#include <vector>

#include "platform/character/Damage.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

class Projectile : public Component {
public:
    static void describe(TypeInfo<Projectile>& t);

    Ref<Entity> shooter;  // never hit; its hierarchy neither
    std::vector<std::string> ignoreTags;
    uint32_t hitLayers = kDefaultRaycastLayers;
    Ref<Entity> damageSender;  // named as the damage's source; the shooter when empty
    Vec3 velocity{0.0f};
    float radius = 0.05f;
    float maxDamage = 20.0f;
    float minDamage = 5.0f;
    float dropOffStart = 20.0f;
    float dropOffEnd = 60.0f;
    float impulse = 5.0f;  // newton-seconds into what it hits
    float lifetime = 5.0f;
    DamageKind kind = DamageKind::Bullet;

    void startPosition(const Vec3& p) { start_ = p; }
    float damageAt(float distance) const;

    Event<Projectile&, const RaycastHit&> hit;

    void onCreate() override;
    void onPhysicsStep() override;

private:
    bool ignores(const Entity& e) const;
    void strike(const RaycastHit& h, const Vec3& direction);

    Vec3 start_{0.0f};
    float age_ = 0.0f;
    bool done_ = false;
};

}  // namespace vb
