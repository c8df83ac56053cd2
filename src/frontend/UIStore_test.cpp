// The category store: tabs and item panels built from the categories, the tab switch, and purchases
// with cash or gold (exactly enough is enough; too little does nothing).
#include <gtest/gtest.h>

#include "frontend/GameStoreManager.h"
#include "frontend/UIStore.h"
#include "frontend/UIStoreSubCategory.h"
#include "frontend/testkit/ScreenTestKit.h"

using testkit::ScreenTestWorld;

namespace {

// The type is the currency paid, while the key names the balance that is credited: "Cash Pack"
// costs 5 gold and adds 500 under "dollars".
SubCategoryAttributes item(const std::string& name, int quantity, int price, PurchaseType type,
                           const std::string& key) {
    SubCategoryAttributes a;
    a.itemName = name;
    a.itemQuantity = quantity;
    a.itemPrice = price;
    a.purchaseType = type;
    a.itemKey = key;
    return a;
}

// Passing false for sub marks a category as having no sub-categories even when its item list is
// filled.
StoreCategory category(const std::string& name, std::vector<SubCategoryAttributes> items, bool sub = true) {
    StoreCategory c;
    c.category = name;
    c.haveSubCategories = sub;
    c.subCategories = std::move(items);
    return c;
}

// Builds a store from the given categories and leaves it live, so a test can read tabs and panels
// right after construction.
struct Store {
    ScreenTestWorld w;
    // Has to stay declared after w, because members are initialised in declaration order and this
    // one is made by w.
    UIStore& store = w.pending<UIStore>("Store");

    explicit Store(std::vector<StoreCategory> categories) {
        auto& assets = w.world.engine().assets();
        // Categories, templates and parents are all set before goLive, since the tabs and panels
        // are built from them.
        store.mainCategories = std::move(categories);
        store.item_MainCategory = assets.load<vb::Template>("templates/frontend_store_tab.json");
        store.item_SubCategory = assets.load<vb::Template>("templates/frontend_store_item.json");
        store.pnl_SubCategory = assets.load<vb::Template>("templates/frontend_store_panel.json");
        store.parent_MainCategory = &w.panel("Tabs");
        store.parent_SubCategory = &w.panel("Panels");
        w.goLive(store);
        w.world.step();
    }
    CategoryItem& tab(size_t i) { return *store.ref_mainCategories.at(i); }
    vb::Entity& panel(size_t i) { return *store.ref_SubCategories.at(i); }
    // Entries are found as children of their panel, in item order: entry(1, 1) with cashAndGold()
    // is "Gold Chest".
    UIStoreSubCategory& entry(size_t panelIndex, size_t i) {
        return *panel(panelIndex).children().at(i)->getComponent<UIStoreSubCategory>();
    }
};

// Each category is paid for with the other currency, so one fixture covers both directions of
// purchase.
std::vector<StoreCategory> cashAndGold() {
    return {category("Cash", {item("Cash Pack", 500, 5, PurchaseType::Gold, "dollars")}),
            category("Gold", {item("Gold Pile", 10, 1000, PurchaseType::Cash, "gold"),
                              item("Gold Chest", 50, 4500, PurchaseType::Cash, "gold")})};
}

TEST(UIStoreTest, BuildsTabsAndPanelsAndOpensOnTheSecondTab) {
    Store s(cashAndGold());
    ASSERT_EQ(s.store.ref_mainCategories.size(), 2u);
    ASSERT_EQ(s.store.ref_SubCategories.size(), 2u);
    EXPECT_EQ(s.tab(0).txt_CategoryName->text, "Cash");
    EXPECT_EQ(s.tab(0).entity().parent(), s.store.parent_MainCategory.get());
    EXPECT_EQ(s.panel(1).name(), "Gold");
    EXPECT_EQ(s.panel(1).children().size(), 2u);

    UIStoreSubCategory& chest = s.entry(1, 1);
    EXPECT_EQ(chest.txt_Tittle->text, "Gold Chest");
    EXPECT_EQ(chest.txt_Description->text, "+ 50 Gold");
    EXPECT_EQ(chest.txt_Price->text, "4500 Cash");
    EXPECT_EQ(chest.GetCategory(), "Gold");

    // The chosen tab is opaque and takes no clicks, since its panel is already open; the other is
    // dimmed to 0.35 but stays clickable.
    EXPECT_FALSE(s.panel(0).activeSelf());
    EXPECT_TRUE(s.panel(1).activeSelf());
    EXPECT_FLOAT_EQ(s.tab(0).canvasGroup->alpha, 0.35f);
    EXPECT_TRUE(s.tab(0).canvasGroup->interactable);
    EXPECT_FLOAT_EQ(s.tab(1).canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(s.tab(1).canvasGroup->interactable);
}

TEST(UIStoreTest, ClickingATabAndGoingToACategorySwitchBoth) {
    Store s(cashAndGold());
    s.tab(0).btn_Category->click();
    EXPECT_TRUE(s.panel(0).activeSelf());
    EXPECT_FALSE(s.panel(1).activeSelf());
    EXPECT_FALSE(s.tab(0).canvasGroup->interactable);
    EXPECT_TRUE(s.tab(1).canvasGroup->interactable);

    // GotoCategory has to have the same effect as a click on the tab: panel and tab highlight
    // change together.
    s.store.GotoCategory(1);
    EXPECT_TRUE(s.panel(1).activeSelf());
    EXPECT_FLOAT_EQ(s.tab(0).canvasGroup->alpha, 0.35f);
    // With two tabs only 0 and 1 are valid. An index out of range is logged and the panel shown
    // stays as it was.
    s.store.GotoCategory(7);
    EXPECT_TRUE(s.w.world.logged("has no category tab 7"));
    EXPECT_TRUE(s.panel(1).activeSelf());
}

// Four tabs but two panels: "Offers" has no items and "Extras" has its sub-category flag off. Tab
// and panel indices therefore differ, and a panel must be looked up by category name.
TEST(UIStoreTest, ACategoryWithoutItemsGetsNoPanelAndPanelsAreStillFoundByName) {
    Store s({category("Cash", {item("Cash Pack", 500, 5, PurchaseType::Gold, "dollars")}),
             category("Offers", {}),
             category("Extras", {item("Extra", 1, 1, PurchaseType::Cash, "extras")}, false),
             category("Gold", {item("Gold Pile", 10, 1000, PurchaseType::Cash, "gold")})});
    ASSERT_EQ(s.store.ref_mainCategories.size(), 4u);
    ASSERT_EQ(s.store.ref_SubCategories.size(), 2u);
    EXPECT_EQ(s.store.GetIndexOfCategory("Gold"), 1);
    EXPECT_EQ(s.store.GetIndexOfCategory("Offers"), 0) << "no panel: the first one";
    // Tab 3 is "Gold", whose panel is number 1; using the tab index directly would run past the
    // two panels.
    s.store.GotoCategory(3);
    EXPECT_TRUE(s.panel(1).activeSelf());
    EXPECT_FALSE(s.panel(0).activeSelf());
}

// The opening switch goes to tab 1, which does not exist here, so it is refused with a log line
// and the single panel stays visible.
TEST(UIStoreTest, OneCategoryIsNotEnoughToOpenOnTheSecondTab) {
    Store s({category("Cash", {item("Cash Pack", 500, 5, PurchaseType::Gold, "dollars")})});
    EXPECT_TRUE(s.w.world.logged("needs at least two categories"));
    EXPECT_TRUE(s.panel(0).activeSelf()) << "nothing was switched";
}

TEST(GameStoreManagerTest, ExactlyEnoughBuysAndTooLittleDoesNothing) {
    Store s(cashAndGold());
    // The panel and entry indices pick what is clicked; balanceKey is the currency paid and
    // creditedKey the one received.
    struct Case {
        const char* balanceKey;
        int balance;
        size_t panel, entry;
        const char* creditedKey;
        int expectBalance, expectCredit;
    };
    const Case cases[] = {
        {"dollars", 1000, 1, 0, "gold", 0, 10},  // equal: bought, nothing left
        {"dollars", 999, 1, 0, "gold", 999, 0},  // one short: nothing happens
        {"gold", 6, 0, 0, "dollars", 1, 500},    // gold buys cash
    };
    for (const Case& c : cases) {
        // The cases share one store and its preferences, so both balances are cleared first.
        // Otherwise the 10 gold bought in the first case would still be there in the second, which
        // expects 0.
        s.w.prefs().deleteKey("gold");
        s.w.prefs().deleteKey("dollars");
        s.w.prefs().setInt(c.balanceKey, c.balance);
        s.store.GotoCategory(static_cast<int>(c.panel));  // only the panel shown takes clicks
        s.entry(c.panel, c.entry).btn_Category->click();
        EXPECT_EQ(s.w.prefs().getInt(c.balanceKey), c.expectBalance) << c.balanceKey << " " << c.balance;
        EXPECT_EQ(s.w.prefs().getInt(c.creditedKey), c.expectCredit) << c.balanceKey << " " << c.balance;
    }
    s.w.prefs().setInt("dollars", 100000);
    s.w.prefs().setInt("gold", 20);
    // Calls the handler directly because the last case left panel 0 open, so this entry could not
    // be clicked. The chest costs 4500 dollars and gives 50 gold: 20 + 50 = 70.
    s.entry(1, 1).OnCategory();
    EXPECT_EQ(s.w.prefs().getInt("gold"), 70) << "the quantity adds to what is owned";
    EXPECT_EQ(GameStoreManager::Instance(), GameStoreManager::Instance());
}

}  // namespace
