/*
 * Null-tolerant helpers for power effects, which come in two forms: templates that are copied for
 * each use, and scene entities that are switched on and moved to an anchor. Unset references make
 * the helpers do nothing or return a fallback, so callers need no checks of their own.
 */
#include "herolevels/EffectSpawning.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/Entity.h"
#include "platform/scene/SceneBuilder.h"

namespace herolevels {

bool templateInactive(const vb::Asset<vb::Template>& effect) {
    return effect && !effect->doc.entities.empty() && !effect->doc.entities.front().active;
}

vb::Entity* spawnCopy(const vb::Asset<vb::Template>& effect, const vb::Vec3& position,
                      const vb::Quat& rotation) {
    vb::Entity* copy = vb::instantiate(effect, position, rotation);
    // The copy is switched on explicitly, since callers spawn from templates whose first entity is
    // written inactive.
    if (copy) copy->setActive(true);
    return copy;
}

bool inactive(const vb::Ref<vb::Entity>& effect) {
    const vb::Entity* e = effect.get();
    // An unset reference gives false, so false does not prove that the effect is showing.
    return e && !e->activeSelf();
}

void setActive(const vb::Ref<vb::Entity>& effect, bool active) {
    if (vb::Entity* e = effect.get()) e->setActive(active);
}

void follow(const vb::Ref<vb::Entity>& effect, const vb::Ref<vb::Entity>& anchor) {
    vb::Entity* e = effect.get();
    const vb::Entity* a = anchor.get();
    if (e && a) e->transform().position(a->transform().position());
}

vb::Vec3 positionOf(const vb::Ref<vb::Entity>& anchor, const vb::Vec3& fallback) {
    const vb::Entity* a = anchor.get();
    return a ? a->transform().position() : fallback;
}

void resetAttackAtButtonState(vb::AnimationController* anim) {
    if (anim && anim->hasTag("BTN", 0)) anim->setInt("Attack", 0);
}

}  // namespace herolevels
