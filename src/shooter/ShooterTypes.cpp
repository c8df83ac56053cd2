#include "shooter/ShooterTypes.h"

#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "shooter/OnScreenButton.h"
#include "shooter/WeaponLoadout.h"
#include "shooter/vShooterMeleeInput.h"
#include "shooter/vShooterWeapon.h"

void registerShooterTypes(vb::Registry& registry) {
    registry.enumeration<LocomotionType>("LocomotionType",
                                         {{"FreeWithStrafe", 0}, {"OnlyStrafe", 1}, {"OnlyFree", 2}});
    registry.add<vShooterWeapon>();
    registry.add<vShooterMeleeInput>();
    registry.add<WeaponLoadout>();
    registry.add<OnScreenButton>();
}
