#pragma once
// Puts the weapons the player can carry into the right hand when play starts, each as an inventory
// entry, and takes out the one equipped in the weapon store (the stored "selectedWeapon" index).
// An index no weapon carries falls back to the first weapon, with a line naming the index.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

struct LoadoutWeapon {
    int weaponIndex = 0;  // the store's index of the weapon
    std::string id;       // the inventory id
    vb::Asset<vb::Template> weapon;

    static void describe(vb::RecordInfo<LoadoutWeapon>& r);
};

class WeaponLoadout : public vb::Component {
public:
    static void describe(vb::TypeInfo<WeaponLoadout>& t);

    std::vector<LoadoutWeapon> weapons;

    const std::string& equippedId() const { return equipped_; }

    void onFirstRun() override;

private:
    std::string equipped_;
};
