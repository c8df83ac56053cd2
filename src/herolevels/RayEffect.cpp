/*
 * Applies the damage rules to whatever a swept sphere meets. Activation casts at once or schedules
 * CastRay after the delay; the first cast sets casting_, which lets onFrame repeat it when
 * updateRealtime is on. Deactivation cancels a waiting cast and clears the flag.
 */
#include "herolevels/RayEffect.h"

#include "herolevels/PowerDamage.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kBeamRadius = 1.0f;
}

void RayEffect::describe(vb::TypeInfo<RayEffect>& t) {
    t.field("TagsToDamage", &RayEffect::TagsToDamage)
        .field("rayDistance", &RayEffect::rayDistance)
        .field("delay", &RayEffect::delay)
        .field("updateRealtime", &RayEffect::updateRealtime)
        .method("CastRay", &RayEffect::CastRay);
}

void RayEffect::onActivate() {
    casting_ = false;
    // The name given here must be the one onDeactivate cancels, or a beam hidden during its delay
    // would keep its cast pending.
    if (delay > 0.0f)
        invoke("CastRay", delay);
    else
        CastRay();
}

void RayEffect::onDeactivate() {
    cancelInvoke("CastRay");
    casting_ = false;
}

void RayEffect::onFrame() {
    // casting_ keeps a real-time beam from striking before its delay is over.
    if (casting_ && updateRealtime) CastRay();
}

void RayEffect::CastRay() {
    casting_ = true;
    vb::PhysicsWorld* physics = vb::PhysicsWorld::of(engine());
    if (!physics) return;
    for (const vb::RaycastHit& h :
         physics->sphereCastAll(transform().position(), kBeamRadius, transform().forward(), rayDistance,
                                vb::kDefaultRaycastLayers, vb::QueryTriggers::Ignore)) {
        vb::Entity* target = h.entity();
        if (!target) continue;
        vb::log(target->name());
        // No target is remembered between casts, so a real-time beam applies the rules again each
        // frame to whoever stays in it.
        herolevels::HitContext hit{TagsToDamage, &entity(), h.point};
        herolevels::applyEnemyHealthRule(*target, hit);
        herolevels::applyAIEnemyRule(*target, hit);
        herolevels::applyPlayerRule(*target, hit);
    }
}
