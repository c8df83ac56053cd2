#pragma once
// The weapon store screen: a list of weapons, the details and model of the one in view, and a button
// that buys it (cash or gold) or equips it. The equipped weapon's index is kept under "selectedWeapon";
// the next button, usable only while the equipped weapon is in view, goes on through the loading screen.
#include <string>
#include <vector>

#include "frontend/Weapon.h"
#include "frontend/WeaponItem.h"
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class WeaponStore : public vb::Component {
public:
    static void describe(vb::TypeInfo<WeaponStore>& t);

    std::vector<Weapon> weapons;
    vb::Asset<vb::Template> itemWeapon;  // carries a WeaponItem; one copy per weapon
    vb::Ref<vb::Entity> pnl_WeaponShowCase;
    vb::Asset<vb::Sprite> spr_Cash;
    vb::Asset<vb::Sprite> spr_Gold;
    vb::Ref<vb::Text> txt_WeaponName;
    vb::Ref<vb::Text> txt_WeaponDamage;
    vb::Ref<vb::Text> txt_WeaponClip;
    vb::Ref<vb::Text> txt_WeaponRange;
    vb::Ref<vb::Text> txt_WeaponPrice;
    vb::Ref<vb::Image> img_WeaponPriceIcon;
    vb::Ref<vb::Button> btn_SelectWeapon;
    vb::Ref<vb::Button> btn_Next;
    vb::Ref<WeaponItem> currentWeaponItem;
    std::vector<vb::Ref<WeaponItem>> ref_Weapons;

    static bool IsOwned(const Weapon& w);
    static bool IsEquipped(const Weapon& w);

    void InitWeaponStore();
    void InitWeapon(WeaponItem* w);
    void InitWeaponStats();
    void SetWeaponModel();
    void SetWeaponsSelectedPanel();
    void OnSelectWeapon();
    void BuyWeapon();
    void PurchaseByCash();
    void PurchaseByGold();
    void ShowPopup(const std::string& str);
    void OnNext();
    void OnStartGame() {}

    // Takes the highlight off every list item and puts it on this one.
    void HighlightOnly(WeaponItem* item);

    void onCreate() override;
    void onFirstRun() override { InitWeaponStore(); }

private:
    void Purchase(const std::string& balanceKey, const std::string& currency);
};
