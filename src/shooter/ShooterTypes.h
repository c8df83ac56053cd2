#pragma once
namespace vb {
class Registry;
}

// The player's guns: the weapon, the shooter input and the loadout; also brings in the particle kit
// their effects use.
void registerShooterTypes(vb::Registry& registry);
