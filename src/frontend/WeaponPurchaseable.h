/*
 * Holds a weapon's currency and price and registers both under their field names; the defaults are
 * Cash and 0.
 */
#pragma once
// The price of a weapon that is bought.
#include "frontend/PurchaseType.h"
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct WeaponPurchaseable {
    PurchaseType purchaseType = PurchaseType::Cash;
    int weaponPrice = 0;

    static void describe(vb::RecordInfo<WeaponPurchaseable>& r) {
        r.field("purchaseType", &WeaponPurchaseable::purchaseType)
            .field("weaponPrice", &WeaponPurchaseable::weaponPrice);
    }
};
