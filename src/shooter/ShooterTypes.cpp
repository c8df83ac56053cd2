/*
 * Makes the gun components known to the registry, together with the particle types their effects
 * need and the named values of LocomotionType, which vShooterMeleeInput exposes as a field.
 */
#include "shooter/ShooterTypes.h"

#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticleTypes.h"
#include "shooter/WeaponLoadout.h"
#include "shooter/vShooterMeleeInput.h"
#include "shooter/vShooterWeapon.h"

void registerShooterTypes(vb::Registry& registry) {
    vb::registerParticleTypes(registry);  // the guns' muzzle flashes and impacts
    registry.enumeration<LocomotionType>("LocomotionType",
                                         {{"FreeWithStrafe", 0}, {"OnlyStrafe", 1}, {"OnlyFree", 2}});
    registry.add<vShooterWeapon>();
    registry.add<vShooterMeleeInput>();
    registry.add<WeaponLoadout>();
}
