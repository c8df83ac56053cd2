#pragma once

namespace vb {
class Registry;
void registerCharacterTypes(Registry& registry);
}  // namespace vb
