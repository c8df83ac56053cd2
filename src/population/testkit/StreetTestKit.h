#pragma once
// What a street needs registered for the pedestrians' tests: bodies, walkways, animation, effects, the
// character package, vehicles, pedestrians, and the breakables along the sidewalks.
#include "platform/animation/AnimationSystem.h"
#include "platform/character/CharacterTypes.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "population/CombatTypes.h"
#include "population/PopulationTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace streetkit {

inline void registerStreetTypes(vb::Registry& r) {
    vb::registerPhysicsTypes(r);
    vb::registerNavigationTypes(r);
    vb::registerAnimationTypes(r);
    vb::registerRenderTypes(r);
    vb::registerParticleTypes(r);
    vb::registerCharacterTypes(r);
    registerVehiclesTypes(r);
    registerPopulationTypes(r);
    registerCombatTypes(r);
}

}  // namespace streetkit
