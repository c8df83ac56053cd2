#pragma once
// A blast: the effect at the centre, every dynamic body within the radius pushed away from it, and
// everything within the radius that can be hurt handed its share of the damage. Nothing beyond the
// radius is touched. The push is an impulse of `force` newton-seconds at the centre that falls off
// linearly to nothing at the edge; the damage falls off linearly to a quarter at the edge, so anything
// caught in the blast feels it.
//
// Damage goes through a hook, because what "can be hurt" means belongs to the packages above this
// one (the character package registers one that finds a Health).
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace vb {

struct ExplosionSettings {
    Vec3 center{0.0f};
    float radius = 5.0f;
    float force = 600.0f;  // impulse at the centre, newton-seconds
    float damage = 100.0f;
    Ref<Entity> source;                // who set it off; named in the damage
    std::string effect = "explosion";  // "" for none
    float upwardsModifier = 1.0f;      // lifts what it throws, as a centre this far below would
    uint32_t layerMask = kAllLayers;
};

struct ExplosionHit {
    float damage = 0.0f;
    Vec3 point{0.0f};    // the receiver's position
    Vec3 impulse{0.0f};  // its share of the push
    Ref<Entity> source;
    bool bodyPushed = false;  // the receiver's own body has had its push already
};

struct ExplosionDamageHook {
    // The entity that takes damage for a collider's entity (itself or one above it), or null.
    std::function<Entity*(Entity& struck)> receiverOf;
    std::function<void(Entity& receiver, const ExplosionHit& hit)> damage;
};

struct ExplosionResult {
    int bodiesPushed = 0;
    int receiversDamaged = 0;
};

namespace particles {

// Replaces the hook; an empty hook means blasts only push.
void setExplosionDamageHook(ExplosionDamageHook hook);

// Each body and each receiver is struck once however many of its colliders the blast touches.
ExplosionResult explode(Engine& scene, const ExplosionSettings& explosion);

}  // namespace particles
}  // namespace vb
