#pragma once
// One item of the category store: its price in cash or gold, and the persistent int key that a purchase
// credits with its quantity.
#include <string>

#include "frontend/PurchaseType.h"
#include "frontend/WatchVideoAttributes.h"
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct SubCategoryAttributes {
    std::string itemName;
    PurchaseType purchaseType = PurchaseType::Cash;
    int itemQuantity = 0;
    vb::Asset<vb::Sprite> itemSprite;
    int itemPrice = 0;
    std::string itemKey;
    WatchVideoAttributes watchVideo;

    static void describe(vb::RecordInfo<SubCategoryAttributes>& r) {
        r.field("itemName", &SubCategoryAttributes::itemName)
            .field("purchaseType", &SubCategoryAttributes::purchaseType)
            .field("itemQuantity", &SubCategoryAttributes::itemQuantity)
            .field("itemSprite", &SubCategoryAttributes::itemSprite)
            .field("itemPrice", &SubCategoryAttributes::itemPrice)
            .field("itemKey", &SubCategoryAttributes::itemKey)
            .field("watchVideo", &SubCategoryAttributes::watchVideo);
    }
};
