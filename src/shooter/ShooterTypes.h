#pragma once
namespace vb {
class Registry;
}

// The player's guns: the weapon, the shooter input, the loadout and the on-screen fire control.
void registerShooterTypes(vb::Registry& registry);
