/*
 * Enters the component types of the super hero mode in the registry that the caller passes in. It
 * creates no component and does not keep the registry.
 */
#include "herolevels/HeroLevelsTypes.h"

#include "herolevels/ActivateEffect.h"
#include "herolevels/AreaForceEffect.h"
#include "herolevels/EnemyPowersHandler.h"
#include "herolevels/GameControllerSuperHero.h"
#include "herolevels/HideEffectCustom.h"
#include "herolevels/LevelControllerSuperHero.h"
#include "herolevels/LevelSelectionHandlerSuperHero.h"
#include "herolevels/ParticalController.h"
#include "herolevels/ProjectileEffect.h"
#include "herolevels/RayEffect.h"
#include "platform/core/TypeInfo.h"

// A new component type of this mode needs its include above and its own line here.
// EnemySpecialPowersHandler is the one whose header, EnemyPowersHandler.h, is named differently
// from the type.
void registerHeroLevelsTypes(vb::Registry& registry) {
    registry.add<GameControllerSuperHero>();
    registry.add<LevelControllerSuperHero>();
    registry.add<LevelSelectionHandlerSuperHero>();
    registry.add<ParticalController>();
    registry.add<EnemySpecialPowersHandler>();
    registry.add<HideEffectCustom>();
    registry.add<ActivateEffect>();
    registry.add<AreaForceEffect>();
    registry.add<RayEffect>();
    registry.add<ProjectileEffect>();
}
