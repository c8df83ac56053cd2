#pragma once
// One weapon of the weapon store's catalogue. Its name is also its ownership key (1 = owned).
#include <string>

#include "frontend/WeaponPurchaseable.h"
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct Weapon {
    std::string weaponName;
    vb::Ref<vb::Entity> weaponObj;  // the model shown in the showcase
    vb::Asset<vb::Sprite> weaponIcon;
    int weaponDamage = 0;
    int weaponClipSize = 0;
    int weaponRange = 0;
    int weaponIndex = 0;                // stored under "selectedWeapon" when equipped
    bool isWeaponPurchaseable = false;  // false: free and owned from the start
    WeaponPurchaseable purchasingAttributes;

    static void describe(vb::RecordInfo<Weapon>& r) {
        r.field("weaponName", &Weapon::weaponName)
            .field("weaponObj", &Weapon::weaponObj)
            .field("weaponIcon", &Weapon::weaponIcon)
            .field("weaponDamage", &Weapon::weaponDamage)
            .field("weaponClipSize", &Weapon::weaponClipSize)
            .field("weaponRange", &Weapon::weaponRange)
            .field("weaponIndex", &Weapon::weaponIndex)
            .field("isWeaponPurchaseable", &Weapon::isWeaponPurchaseable)
            .field("purchasingAttributes", &Weapon::purchasingAttributes);
    }
};
