#pragma once
#include "platform/core/Registry.h"

namespace vb {

void registerTrafficTypes(Registry& registry);

}  // namespace vb
