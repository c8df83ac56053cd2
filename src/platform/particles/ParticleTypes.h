/*
 * Declares the particle registration with Registry only forward-declared, keeping includes light.
 */
#pragma once

namespace vb {

class Registry;

void registerParticleTypes(Registry& registry);

}  // namespace vb
