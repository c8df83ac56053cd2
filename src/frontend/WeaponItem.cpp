/*
 * Shows one weapon as a list entry and, when clicked, makes it the weapon in view of the
 * WeaponStore that created it. The store calls InitWeapon once when building the list and again
 * after a purchase, which is how the lock disappears.
 */
#include "frontend/WeaponItem.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/WeaponStore.h"
#include "platform/core/TypeInfo.h"
#include "state/GameConfiguration.h"

void WeaponItem::describe(vb::TypeInfo<WeaponItem>& t) {
    t.field("img_Weapon", &WeaponItem::img_Weapon)
        .field("btn_weapon", &WeaponItem::btn_weapon)
        .field("pnl_Locked", &WeaponItem::pnl_Locked)
        .field("pnl_Selected", &WeaponItem::pnl_Selected)
        .field("txt_Name", &WeaponItem::txt_Name)
        .method("OnWeapon", &WeaponItem::OnWeapon);
}

void WeaponItem::onCreate() {
    frontend::onClick(btn_weapon, this, &WeaponItem::OnWeapon);
}

void WeaponItem::InitWeapon(const Weapon& w, WeaponStore* m) {
    weaponAttributes = w;
    manager = m;
    entity().name(w.weaponName);
    frontend::setSprite(img_Weapon, w.weaponIcon);
    frontend::setText(txt_Name, w.weaponName);
    // A free weapon gets its ownership key here, before the key is read below; in the other order
    // it would show as locked on the first visit.
    if (!w.isWeaponPurchaseable) GameConfiguration::SetIntegerGameKeyValue(w.weaponName, 1);
    SetSelectedPanel(WeaponStore::IsEquipped(w));
    SetLockedPanel(GameConfiguration::GetIntegerGameKeyValue(w.weaponName) != 1);
}

void WeaponItem::SetSelectedPanel(bool val) {
    frontend::setActive(pnl_Selected, val);
}

void WeaponItem::SetLockedPanel(bool val) {
    frontend::setActive(pnl_Locked, val);
}

void WeaponItem::OnWeapon() {
    GameConfiguration::PlayButtonSound();
    WeaponStore* store = manager.get();
    if (!store) return;
    store->currentWeaponItem = this;
    store->InitWeaponStats();
    store->SetWeaponModel();
    // Viewing a locked weapon leaves the highlight on the entry that had it.
    if (GameConfiguration::GetIntegerGameKeyValue(weaponAttributes.weaponName) == 1)
        store->HighlightOnly(this);
}
