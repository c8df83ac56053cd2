/*
 * Registers the emitter component and the pool system, without which scenes can't name emitters
 * and particles::spawn returns null.
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/core/Registry.h"
#include "platform/core/TypeInfo.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticlePool.h"

namespace vb {

void registerParticleTypes(Registry& registry) {
    registry.add<ParticleEmitter>();
    registry.system<ParticlePool>();
}

}  // namespace vb
