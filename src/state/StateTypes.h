#pragma once
namespace vb {
class Registry;
}

// The game-state types; also brings in the preference store they all live on.
void registerStateTypes(vb::Registry& registry);
