#pragma once
// The category store screen: a row of category tabs, each with a panel of items bought with cash or
// gold. Tab 1 is chosen when the store opens, so the store needs at least two categories; the header's
// cash and gold buttons open it on tab 0 or 1.
#include <string>
#include <vector>

#include "frontend/CategoryItem.h"
#include "frontend/StoreCategory.h"
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"

class UIStore : public vb::Component {
public:
    static constexpr size_t kInitialTab = 1;

    static void describe(vb::TypeInfo<UIStore>& t);

    std::vector<StoreCategory> mainCategories;
    vb::Asset<vb::Template> item_MainCategory;  // carries a CategoryItem
    vb::Asset<vb::Template> item_SubCategory;   // carries a UIStoreSubCategory
    vb::Asset<vb::Template> pnl_SubCategory;    // an item panel
    vb::Ref<vb::Entity> parent_MainCategory;
    vb::Ref<vb::Entity> parent_SubCategory;
    vb::Ref<vb::Button> btn_Back;
    std::vector<vb::Ref<CategoryItem>> ref_mainCategories;
    std::vector<vb::Ref<vb::Entity>> ref_SubCategories;

    void InitGameStore();
    void OnMainCategory(CategoryItem& category);
    int GetIndexOfCategory(const std::string& category) const;
    void GotoCategory(int index);
    void SwitchBetweenMainCategoriesItems(CategoryItem& c);
    void SwitchBetweenSubCategoriesItems(const std::string& category);
    void OnBack();

    void onFirstRun() override { InitGameStore(); }

private:
    void switchSubCategoriesByName(std::string category) { SwitchBetweenSubCategoriesItems(category); }
    void AddTab(const StoreCategory& c);
    void AddPanel(const StoreCategory& c);
    std::string Where() const { return "UIStore on \"" + entity().name() + "\""; }
};
