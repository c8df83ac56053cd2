/*
 * Groups a tab's name, sprites and items into one record, which describe() exposes field by field;
 * the items bring their own description from SubCategoryAttributes.
 */
#pragma once
// One tab of the category store and the items listed under it.
#include <string>
#include <vector>

#include "frontend/SubCategoryAttributes.h"
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct StoreCategory {
    std::string category;  // the tab's name
    vb::Asset<vb::Sprite> sprSelected;
    vb::Asset<vb::Sprite> sprUnSelected;
    vb::Asset<vb::Sprite> sprCategoryIcon;
    // Set independently of the list below; nothing in this record keeps the two in step.
    bool haveSubCategories = false;
    std::vector<SubCategoryAttributes> subCategories;

    // The strings are the field names data refers to, so renaming a member need not change them.
    static void describe(vb::RecordInfo<StoreCategory>& r) {
        r.field("category", &StoreCategory::category)
            .field("sprSelected", &StoreCategory::sprSelected)
            .field("sprUnSelected", &StoreCategory::sprUnSelected)
            .field("sprCategoryIcon", &StoreCategory::sprCategoryIcon)
            .field("haveSubCategories", &StoreCategory::haveSubCategories)
            .field("subCategories", &StoreCategory::subCategories);
    }
};
