#include "platform/character/CharacterTypes.h"

#include "platform/character/CharacterInput.h"
#include "platform/character/OnFootTouchControls.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/character/Inventory.h"
#include "platform/character/MeleeManager.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/Projectile.h"
#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void registerCharacterTypes(Registry& registry) {
    registry.enumeration<DamageKind>(
        "DamageKind",
        {{"Melee", 0}, {"Bullet", 1}, {"Explosion", 2}, {"Vehicle", 3}, {"Fall", 4}, {"Effect", 5}});
    registry.add<Health>();
    registry.add<CharacterLocomotion>();
    registry.add<OnFootCamera>();
    registry.add<MeleeManager>();
    registry.add<CharacterInput>();
    registry.add<OnFootTouchControls>();
    registry.add<Projectile>();
    registry.add<Inventory>();
}

}  // namespace vb
