#pragma once
// One arena level: its enemies, how many of them must die to win and where the hero starts.
#include <vector>

#include "platform/core/Engine.h"

class LevelControllerSuperHero : public vb::Component {
public:
    static void describe(vb::TypeInfo<LevelControllerSuperHero>& t);

    std::vector<vb::Ref<vb::Entity>> Enemies;
    int EnemiesToKill = 1;
    vb::Ref<vb::Entity> SpawnPoint;
};
