/*
 * Builds a list entry per weapon, shows the details of the one in view and lets it be bought or
 * equipped. currentWeaponItem is the state the steps share: a click on an entry or InitWeapon sets
 * it, and the stats, model, highlight and purchase code read it. Ownership and the equipped index
 * live in stored game keys, not in this object, so the display has to be refreshed after either
 * changes. Buying does not equip; that takes a second press of the same button.
 */
#include "frontend/WeaponStore.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/UILoading.h"
#include "frontend/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"
#include "state/Balances.h"
#include "state/GameConfiguration.h"

namespace {
constexpr float kFadeTime = 0.15f;
}

void WeaponStore::describe(vb::TypeInfo<WeaponStore>& t) {
    t.field("weapons", &WeaponStore::weapons)
        .field("itemWeapon", &WeaponStore::itemWeapon)
        .field("pnl_WeaponShowCase", &WeaponStore::pnl_WeaponShowCase)
        .field("spr_Cash", &WeaponStore::spr_Cash)
        .field("spr_Gold", &WeaponStore::spr_Gold)
        .field("txt_WeaponName", &WeaponStore::txt_WeaponName)
        .field("txt_WeaponDamage", &WeaponStore::txt_WeaponDamage)
        .field("txt_WeaponClip", &WeaponStore::txt_WeaponClip)
        .field("txt_WeaponRange", &WeaponStore::txt_WeaponRange)
        .field("txt_WeaponPrice", &WeaponStore::txt_WeaponPrice)
        .field("img_WeaponPriceIcon", &WeaponStore::img_WeaponPriceIcon)
        .field("btn_SelectWeapon", &WeaponStore::btn_SelectWeapon)
        .field("btn_Next", &WeaponStore::btn_Next)
        .method("OnSelectWeapon", &WeaponStore::OnSelectWeapon)
        .method("OnNext", &WeaponStore::OnNext)
        .method("OnStartGame", &WeaponStore::OnStartGame);
}

// Ownership is keyed by name, so two weapons with the same name would share it. A free weapon
// counts as owned even before its key is written.
bool WeaponStore::IsOwned(const Weapon& w) {
    return !w.isWeaponPurchaseable || GameConfiguration::GetIntegerGameKeyValue(w.weaponName) == 1;
}

// Indices have to be unique in the list, or two weapons would both read as equipped.
bool WeaponStore::IsEquipped(const Weapon& w) {
    return GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSelectedWeapon) == w.weaponIndex;
}

void WeaponStore::onCreate() {
    frontend::onClick(btn_SelectWeapon, this, &WeaponStore::OnSelectWeapon);
    frontend::onClick(btn_Next, this, &WeaponStore::OnNext);
}

void WeaponStore::InitWeaponStore() {
    for (const Weapon& weapon : weapons) {
        vb::Entity* copy = vb::instantiate(itemWeapon, pnl_WeaponShowCase.get());
        WeaponItem* item = copy ? copy->getComponent<WeaponItem>() : nullptr;
        if (!item) {
            vb::log("WeaponStore on \"" + entity().name() + "\": itemWeapon " +
                    (copy ? "has no WeaponItem" : "is not set") + "; weapon \"" + weapon.weaponName +
                    "\" not listed");
            // Without this, a template copy that has no WeaponItem would stay behind in the
            // showcase as an entry that cannot work.
            if (copy) vb::destroy(*copy);
            continue;
        }
        ref_Weapons.emplace_back(item);
        item->InitWeapon(weapon, this);
    }
    // Opens on the first entry that could be built, whichever weapon is equipped. With no entries
    // the screen stays as it was set up.
    if (!ref_Weapons.empty()) InitWeapon(ref_Weapons.front().get());
}

void WeaponStore::InitWeapon(WeaponItem* w) {
    currentWeaponItem = w;
    InitWeaponStats();
    SetWeaponModel();
    SetWeaponsSelectedPanel();
}

// Covers three states: locked shows the price, owned shows "Equip", and equipped shows "Equipped".
// In each of them exactly one of the select and next buttons is usable. OnSelectWeapon and
// Purchase reach this through InitWeapon after they change a key.
void WeaponStore::InitWeaponStats() {
    WeaponItem* item = currentWeaponItem.get();
    if (!item) return;
    const Weapon& w = item->weaponAttributes;
    frontend::setText(txt_WeaponName, w.weaponName);
    frontend::setText(txt_WeaponDamage, std::to_string(w.weaponDamage));
    frontend::setText(txt_WeaponClip, std::to_string(w.weaponClipSize));
    frontend::setText(txt_WeaponRange, std::to_string(w.weaponRange));
    if (IsOwned(w)) {
        bool equipped = IsEquipped(w);
        frontend::setText(txt_WeaponPrice, equipped ? "Equipped" : "Equip");
        frontend::setWidgetActive(img_WeaponPriceIcon, false);
        frontend::setInteractable(btn_SelectWeapon, !equipped);
        frontend::setInteractable(btn_Next, equipped);
        return;
    }
    const WeaponPurchaseable& price = w.purchasingAttributes;
    frontend::setText(txt_WeaponPrice, priceText(price.weaponPrice, price.purchaseType));
    // Any currency other than Cash gets the gold icon, matching the choice in BuyWeapon.
    frontend::setSprite(img_WeaponPriceIcon, price.purchaseType == PurchaseType::Cash ? spr_Cash : spr_Gold);
    frontend::setWidgetActive(img_WeaponPriceIcon, true);
    frontend::setInteractable(btn_SelectWeapon, true);
    frontend::setInteractable(btn_Next, false);
}

void WeaponStore::SetWeaponModel() {
    // Hides every model first, including those of weapons that got no list entry, so at most the
    // one in view remains visible.
    for (const Weapon& weapon : weapons) frontend::setActive(weapon.weaponObj, false);
    if (WeaponItem* item = currentWeaponItem.get())
        frontend::setActive(item->weaponAttributes.weaponObj, true);
}

void WeaponStore::SetWeaponsSelectedPanel() {
    WeaponItem* item = currentWeaponItem.get();
    // Reading the key is enough for free weapons too, because WeaponItem::InitWeapon has already
    // set it to 1 for them.
    if (item && GameConfiguration::GetIntegerGameKeyValue(item->weaponAttributes.weaponName) == 1)
        HighlightOnly(item);
}

void WeaponStore::HighlightOnly(WeaponItem* chosen) {
    for (const vb::Ref<WeaponItem>& ref : ref_Weapons)
        if (WeaponItem* item = ref.get()) item->SetSelectedPanel(false);
    if (chosen) chosen->SetSelectedPanel(true);
}

// One button both buys and equips: a locked weapon goes to BuyWeapon, an owned one is equipped at
// once.
void WeaponStore::OnSelectWeapon() {
    if (WeaponItem* item = currentWeaponItem.get()) {
        const Weapon& w = item->weaponAttributes;
        if (w.isWeaponPurchaseable && GameConfiguration::GetIntegerGameKeyValue(w.weaponName) != 1) {
            BuyWeapon();
        } else {
            // The index is stored before InitWeapon runs, since the refresh reads it back to show
            // "Equipped" and enable the next button.
            GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSelectedWeapon, w.weaponIndex);
            InitWeapon(item);
        }
    }
    GameConfiguration::PlayButtonSound();
}

void WeaponStore::BuyWeapon() {
    WeaponItem* item = currentWeaponItem.get();
    if (!item) return;
    if (item->weaponAttributes.purchasingAttributes.purchaseType == PurchaseType::Cash)
        PurchaseByCash();
    else
        PurchaseByGold();
}

void WeaponStore::PurchaseByCash() {
    Purchase(GameConfiguration::gameCashKey, "Cash");
}

void WeaponStore::PurchaseByGold() {
    Purchase(GameConfiguration::gameGoldKey, "Gold");
}

// A balance equal to the price is enough.
void WeaponStore::Purchase(const std::string& balanceKey, const std::string& currency) {
    WeaponItem* item = currentWeaponItem.get();
    if (!item) return;
    // A copy, because item->InitWeapon below assigns to the very weaponAttributes that a reference
    // would point into.
    Weapon w = item->weaponAttributes;
    int price = w.purchasingAttributes.weaponPrice;
    // With 400 dollars and a price of 400 the purchase goes through and leaves 0; with 14 gold
    // against 15 it stops here and the popup names the missing currency.
    if (!Balances::spend(balanceKey, price)) {
        ShowPopup(currency);
        return;
    }
    // The key has to be written before the two refreshes: the first reads it to lift the lock, the
    // second to replace the price with "Equip" and move the highlight.
    GameConfiguration::SetIntegerGameKeyValue(w.weaponName, 1);
    item->InitWeapon(w, this);
    InitWeapon(item);
    if (UIManager* screens = UIManager::Instance()) screens->UpdateValues();
}

void WeaponStore::ShowPopup(const std::string& str) {
    std::string text = "You don't have enough " + str + " to purchase this weapon.";
    vb::log(text);
    UIManager* screens = UIManager::Instance();
    if (!screens) return;
    // The button's action runs later, so it captures a Ref and checks it at that moment instead of
    // keeping the raw pointer.
    vb::Ref<UIManager> manager(screens);
    screens->ShowPopup(UIPopupType::OneButtonPopup, "Sorry!", text, {{"Cancel", [manager] {
                                                                          if (UIManager* m = manager.get())
                                                                              m->DismissPopup();
                                                                      }}});
}

void WeaponStore::OnNext() {
    UIManager* screens = UIManager::Instance();
    // The UIManager is optional throughout: without one, the fade and screen changes are skipped
    // but loading still starts.
    if (screens)
        if (FadeInOut* overlay = screens->wsFade.get()) overlay->SetAlpha(0.0f, kFadeTime);
    if (screens) screens->GoToScreen(UIScreenType::Loading);
    UILoading::StartInScene(engine());
    if (screens) screens->SetWeaponSelection(false);
    GameConfiguration::PlayButtonSound();
}
