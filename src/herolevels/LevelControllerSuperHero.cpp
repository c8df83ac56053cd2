/*
 * Gives the level's three settings their names in the type description; the component holds data
 * and has no behaviour of its own.
 */
#include "herolevels/LevelControllerSuperHero.h"

#include "platform/core/TypeInfo.h"

void LevelControllerSuperHero::describe(vb::TypeInfo<LevelControllerSuperHero>& t) {
    t.field("Enemies", &LevelControllerSuperHero::Enemies)
        .field("EnemiesToKill", &LevelControllerSuperHero::EnemiesToKill)
        .field("SpawnPoint", &LevelControllerSuperHero::SpawnPoint);
}
