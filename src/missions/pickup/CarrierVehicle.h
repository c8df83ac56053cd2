#pragma once
// The "used up" flag of the vehicle a carrier rides in: the car's or the bike's boarding record at the
// root of the carrier's hierarchy.
#include "platform/core/Entity.h"

namespace carrier {

// Sets the flag; false when the root holds neither record.
bool markUsed(vb::Entity& carrierEntity, bool used);

// Detaches a load, puts it at a point and lets the physics have it again; it goes 5 seconds later.
void letGo(vb::Entity& load, vb::Entity* at, bool colliderOn);

inline constexpr float kLoadLifetime = 5.0f;

}  // namespace carrier
