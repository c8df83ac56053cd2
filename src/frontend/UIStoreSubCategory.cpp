/*
 * Fills one store entry from its item data and turns a click on it into a purchase. InitItem keeps
 * its own copy of the item, and OnCategory later hands that copy to the GameStoreManager, so
 * InitItem has to run before a click can buy the right thing.
 */
#include "frontend/UIStoreSubCategory.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/GameStoreManager.h"
#include "frontend/UIManager.h"
#include "platform/core/TypeInfo.h"
#include "state/GameConfiguration.h"

void UIStoreSubCategory::describe(vb::TypeInfo<UIStoreSubCategory>& t) {
    t.field("txt_Tittle", &UIStoreSubCategory::txt_Tittle)
        .field("txt_Description", &UIStoreSubCategory::txt_Description)
        .field("txt_Price", &UIStoreSubCategory::txt_Price)
        .field("spr_Image", &UIStoreSubCategory::spr_Image)
        .field("btn_Category", &UIStoreSubCategory::btn_Category)
        .field("category", &UIStoreSubCategory::category)
        .method("OnCategory", &UIStoreSubCategory::OnCategory);
}

void UIStoreSubCategory::onCreate() {
    frontend::onClick(btn_Category, this, &UIStoreSubCategory::OnCategory);
}

void UIStoreSubCategory::InitItem(const std::string& cate, const vb::Asset<vb::Sprite>&,
                                  const SubCategoryAttributes& item) {
    category = cate;
    itemAttributes = item;
    frontend::setText(txt_Tittle, item.itemName);
    frontend::setSprite(spr_Image, item.itemSprite);
    // The category name doubles as the unit: quantity 50 in category "Gold" reads "+ 50 Gold".
    frontend::setText(txt_Description, "+ " + std::to_string(item.itemQuantity) + " " + cate);
    frontend::setText(txt_Price, priceText(item.itemPrice, item.purchaseType));
}

void UIStoreSubCategory::OnCategory() {
    GameConfiguration::PlayButtonSound();
    // Buying comes before UpdateValues so that the header reads the new balance. Either singleton
    // may be absent, and its step is then skipped.
    if (GameStoreManager* store = GameStoreManager::Instance()) store->PurchaseProduct(itemAttributes);
    // The header shows both balances; a purchase changes one of them.
    if (UIManager* screens = UIManager::Instance()) screens->UpdateValues();
}
