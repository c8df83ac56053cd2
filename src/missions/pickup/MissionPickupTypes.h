/*
 * Declares the single call that makes the delivery components known to a registry.
 */
#pragma once
#include "platform/core/Registry.h"

void registerMissionPickupTypes(vb::Registry& registry);
