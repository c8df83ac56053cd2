/*
 * Makes the combat components and the combat report known to a registry, so that one call sets up
 * the whole group.
 */
#include "population/CombatTypes.h"

#include "platform/character/CharacterTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticleTypes.h"
#include "population/ApplyDamage.h"
#include "population/CombatReport.h"
#include "population/Destroyables.h"
#include "population/EnemyHealthHandlerCustom.h"
#include "population/Explosive.h"
#include "population/FightwithPlayer.h"
#include "population/VenomAI.h"
#include "population/WaterCollision.h"
#include "population/testingScript.h"
#include "population/vBreakableObject.h"

void registerCombatTypes(vb::Registry& registry) {
    // The platform types come along because the components here build on them: ApplyDamage spawns
    // particles, and EnemyHealthHandlerCustom listens to a Health.
    vb::registerParticleTypes(registry);
    vb::registerCharacterTypes(registry);
    registry.add<VenomAI>();
    registry.add<EnemyHealthHandlerCustom>();
    registry.add<FightwithPlayer>();
    registry.add<ApplyDamage>();
    registry.add<Destroyables>();
    registry.add<vBreakableObject>();
    registry.add<WaterCollision>();
    registry.add<testingScript>();
    registry.add<Explosive>();
    // Registered as a system, not a component, since it is built from the engine and watches all
    // enemies.
    registry.system<CombatReport>();
}
