#pragma once
// One entry of the weapon store's list: the weapon's icon, a lock overlay while it is not owned and a
// highlight while it is the one chosen.
#include "frontend/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class WeaponStore;

class WeaponItem : public vb::Component {
public:
    static void describe(vb::TypeInfo<WeaponItem>& t);

    vb::Ref<vb::Image> img_Weapon;
    vb::Ref<vb::Button> btn_weapon;
    vb::Ref<vb::Entity> pnl_Locked;
    vb::Ref<vb::Entity> pnl_Selected;
    vb::Ref<vb::Text> txt_Name;  // the weapon's name on its row
    Weapon weaponAttributes;
    vb::Ref<WeaponStore> manager;

    void InitWeapon(const Weapon& w, WeaponStore* m);
    void SetSelectedPanel(bool val);
    void SetLockedPanel(bool val);
    void OnWeapon();

    void onCreate() override;
};
