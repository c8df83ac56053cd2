#pragma once
#include <vector>

#include "platform/core/Registry.h"

namespace vb {
// Every library's registration function, platform first, in the order the game needs them.
std::vector<RegisterFn> allRegistrations();
}  // namespace vb
