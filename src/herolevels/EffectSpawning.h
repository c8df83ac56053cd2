#pragma once
// Small chores the hero's and the enemies' power handlers share.
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/scene/Template.h"

namespace vb {
class AnimationController;
class Entity;
}  // namespace vb

namespace herolevels {

// A template is spawned from only while it is written inactive: one left active is a scene object
// placed on purpose, not a power effect.
bool templateInactive(const vb::Asset<vb::Template>& effect);
// A new active copy of the template at a world pose; null when the template is missing or empty.
vb::Entity* spawnCopy(const vb::Asset<vb::Template>& effect, const vb::Vec3& position,
                      const vb::Quat& rotation);

bool inactive(const vb::Ref<vb::Entity>& effect);  // set and switched off
void setActive(const vb::Ref<vb::Entity>& effect, bool active);
// Copies the anchor's world position onto the effect when both are set.
void follow(const vb::Ref<vb::Entity>& effect, const vb::Ref<vb::Entity>& anchor);
vb::Vec3 positionOf(const vb::Ref<vb::Entity>& anchor, const vb::Vec3& fallback);

// A state tagged "BTN" on layer 0 ends a power: "Attack" goes back to 0.
void resetAttackAtButtonState(vb::AnimationController* anim);

}  // namespace herolevels
