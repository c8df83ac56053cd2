/*
 * Builds the store from mainCategories: a tab for each category and a panel of entries for those
 * that have items, then opens the tab at kInitialTab. A tab press returns through onCategory to
 * OnMainCategory, which highlights the tab and shows the panel for its category name. Tabs and
 * panels are kept in separate lists whose positions can differ, so a panel is found by name and
 * not by the tab's index. InitGameStore appends to both lists and has to run before GotoCategory
 * can find a tab.
 */
#include "frontend/UIStore.h"

#include "frontend/UIStoreSubCategory.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"
#include "state/GameConfiguration.h"

void UIStore::describe(vb::TypeInfo<UIStore>& t) {
    t.field("mainCategories", &UIStore::mainCategories)
        .field("item_MainCategory", &UIStore::item_MainCategory)
        .field("item_SubCategory", &UIStore::item_SubCategory)
        .field("pnl_SubCategory", &UIStore::pnl_SubCategory)
        .field("parent_MainCategory", &UIStore::parent_MainCategory)
        .field("parent_SubCategory", &UIStore::parent_SubCategory)
        .field("btn_Back", &UIStore::btn_Back)
        .method("GotoCategory", &UIStore::GotoCategory)
        .method("SwitchBetweenSubCategoriesItems", &UIStore::switchSubCategoriesByName)
        .method("OnBack", &UIStore::OnBack);
}

void UIStore::InitGameStore() {
    for (const StoreCategory& c : mainCategories) {
        AddTab(c);
        // A panel is recognised by its first entry, so a category with no items gets none.
        if (c.haveSubCategories && !c.subCategories.empty()) AddPanel(c);
    }
    // The size is tested first, so the slot is read only if it exists. One category gives 1 <= 1
    // and stops here; an empty slot left by a failed tab stops here too.
    if (ref_mainCategories.size() <= kInitialTab || !ref_mainCategories[kInitialTab]) {
        vb::log(Where() + " needs at least two categories to open on its second tab; no tab chosen");
        return;
    }
    CategoryItem& tab = *ref_mainCategories[kInitialTab];
    SwitchBetweenMainCategoriesItems(tab);
    SwitchBetweenSubCategoriesItems(tab.category);
}

void UIStore::AddTab(const StoreCategory& c) {
    vb::Entity* copy = vb::instantiate(item_MainCategory, parent_MainCategory.get());
    CategoryItem* tab = copy ? copy->getComponent<CategoryItem>() : nullptr;
    if (!tab) {
        vb::log(Where() + ": item_MainCategory " + (copy ? "has no CategoryItem" : "is not set") +
                "; category \"" + c.category + "\" has no tab");
        // A copy without a CategoryItem would otherwise stay in the tab row with nothing behind
        // it.
        if (copy) vb::destroy(*copy);
        ref_mainCategories.emplace_back();  // keeps tab positions in step with the categories
        return;
    }
    ref_mainCategories.emplace_back(tab);
    tab->spr_Selected = c.sprSelected;
    tab->spr_UnSelected = c.sprUnSelected;
    // The tab starts with its unselected picture; the chosen one is highlighted after all tabs are
    // built.
    tab->InitCategory(c.sprUnSelected, c.category);
    vb::Ref<UIStore> self(this);
    tab->onCategory.add([self](CategoryItem& clicked) {
        if (UIStore* store = self.get()) store->OnMainCategory(clicked);
    });
}

void UIStore::AddPanel(const StoreCategory& c) {
    vb::Entity* panel = vb::instantiate(pnl_SubCategory, parent_SubCategory.get());
    if (!panel) {
        vb::log(Where() + ": pnl_SubCategory is not set; the items of \"" + c.category + "\" are not listed");
        return;
    }
    panel->name(c.category);
    ref_SubCategories.emplace_back(panel);
    for (const SubCategoryAttributes& item : c.subCategories) {
        vb::Entity* copy = vb::instantiate(item_SubCategory, panel);
        UIStoreSubCategory* entry = copy ? copy->getComponent<UIStoreSubCategory>() : nullptr;
        if (!entry) {
            vb::log(Where() + ": item_SubCategory " + (copy ? "has no UIStoreSubCategory" : "is not set") +
                    "; item \"" + item.itemName + "\" not listed");
            if (copy) vb::destroy(*copy);
            continue;
        }
        entry->InitItem(c.category, {}, item);
    }
}

// The path for a player's press. GotoCategory makes the same two switches for a caller with an
// index, but without the sound.
void UIStore::OnMainCategory(CategoryItem& category) {
    GameConfiguration::PlayButtonSound();
    SwitchBetweenMainCategoriesItems(category);
    SwitchBetweenSubCategoriesItems(category.category);
}

// Returns a position among the panels, not the tabs. With categories A (no items), B and C, the
// panels are B = 0 and C = 1, while C's tab is 2. A name with no match gives 0, the first panel.
int UIStore::GetIndexOfCategory(const std::string& category) const {
    for (size_t i = 0; i < ref_SubCategories.size(); ++i) {
        vb::Entity* panel = ref_SubCategories[i].get();
        // The panels have just been switched off when this runs during a switch, so the search has
        // to reach inactive children as well, hence the true.
        UIStoreSubCategory* first = panel ? panel->getComponentInChildren<UIStoreSubCategory>(true) : nullptr;
        if (first && first->category == category) return static_cast<int>(i);
    }
    return 0;
}

void UIStore::GotoCategory(int index) {
    // Negative values are ruled out before the cast to size_t, and the slot is read only after
    // both range checks.
    if (index < 0 || static_cast<size_t>(index) >= ref_mainCategories.size() || !ref_mainCategories[index]) {
        vb::log(Where() + " has no category tab " + std::to_string(index));
        return;
    }
    CategoryItem& tab = *ref_mainCategories[static_cast<size_t>(index)];
    SwitchBetweenMainCategoriesItems(tab);
    SwitchBetweenSubCategoriesItems(tab.category);
}

void UIStore::SwitchBetweenMainCategoriesItems(CategoryItem& c) {
    for (const vb::Ref<CategoryItem>& ref : ref_mainCategories)
        if (CategoryItem* tab = ref.get()) tab->ShowState(false);
    // Comes after the loop, which also switches off c when it is in the list.
    c.ShowState(true);
}

void UIStore::SwitchBetweenSubCategoriesItems(const std::string& category) {
    for (const vb::Ref<vb::Entity>& ref : ref_SubCategories)
        if (vb::Entity* panel = ref.get()) panel->setActive(false);
    // GetIndexOfCategory returns 0 even when there are no panels, so an empty list must be turned
    // away before indexing.
    if (ref_SubCategories.empty()) return;
    if (vb::Entity* shown = ref_SubCategories[static_cast<size_t>(GetIndexOfCategory(category))].get())
        shown->setActive(true);
}

void UIStore::OnBack() {
    GameConfiguration::PlayButtonSound();
}
