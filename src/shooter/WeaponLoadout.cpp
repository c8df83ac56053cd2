/*
 * Builds every listed gun once, on the first run, as a child of the right-hand bone, so the guns
 * follow the hand's animation. Each gun gets its owner as root and goes into the inventory under
 * its id; only then is one picked and equipped, since equipping works by that id.
 */
#include "shooter/WeaponLoadout.h"

#include "platform/animation/HumanoidRig.h"
#include "platform/character/Inventory.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/scene/SceneBuilder.h"
#include "shooter/vShooterWeapon.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

using namespace vb;

void LoadoutWeapon::describe(RecordInfo<LoadoutWeapon>& r) {
    r.field("weaponIndex", &LoadoutWeapon::weaponIndex)
        .field("id", &LoadoutWeapon::id)
        .field("weapon", &LoadoutWeapon::weapon);
}

void WeaponLoadout::describe(TypeInfo<WeaponLoadout>& t) {
    t.field("weapons", &WeaponLoadout::weapons);
}

void WeaponLoadout::onFirstRun() {
    Inventory* inventory = getComponent<Inventory>();
    HumanoidRig* rig = entity().getComponentInChildren<HumanoidRig>();
    Entity* hand = rig ? rig->bone(HumanBone::RightHand) : nullptr;
    // The empty check also keeps weapons.front() below valid.
    if (!inventory || !hand || weapons.empty()) return;
    for (const LoadoutWeapon& w : weapons) {
        Entity* gun = instantiate(w.weapon, hand);
        if (!gun) continue;
        if (auto* shooter = gun->getComponent<vShooterWeapon>()) shooter->root = Ref<Entity>(&entity());
        inventory->add(w.id, *gun);
    }
    // An engine without a store (a tool, a bare test world) plays with the first weapon.
    const bool stored = engine().system<PreferenceSystem>() != nullptr;
    const int selected = stored ? GameConfiguration::GetIntegerGameKeyValue(PrefKeys::SelectedWeapon) : 0;
    const LoadoutWeapon* pick = &weapons.front();
    bool found = false;
    // There is no break, so of two entries with the same index the later one wins. With indices 1,
    // 2, 3 and a stored 2, the second is picked.
    for (const LoadoutWeapon& w : weapons)
        if (w.weaponIndex == selected) {
            pick = &w;
            found = true;
        }
    // A player who never opened the store has no stored choice and starts with the first weapon.
    if (!found && stored && GameConfiguration::HasKey(PrefKeys::SelectedWeapon))
        log("WeaponLoadout: no weapon has the stored index " + std::to_string(selected) + "; taking " +
            pick->id);
    // equippedId() stays empty when the inventory refuses the weapon.
    if (inventory->equip(pick->id)) equipped_ = pick->id;
}
