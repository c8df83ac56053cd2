#pragma once
namespace vb {
class Registry;
}

// The player's guns: the weapon, the shooter input, the loadout and the on-screen fire control; also
// brings in the particle kit their effects use.
void registerShooterTypes(vb::Registry& registry);
