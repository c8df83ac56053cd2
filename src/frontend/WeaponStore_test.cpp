// The weapon store: ownership keys, equipping, buying with cash or gold on both sides of the balance,
// and the next button into the loading screen.
#include <gtest/gtest.h>

#include "frontend/UILoading.h"
#include "frontend/UIManager.h"
#include "frontend/WeaponStore.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "platform/scene/SceneBuilder.h"

using testkit::ScreenTestWorld;

namespace {

// The price decides whether a weapon is free: the default of -1 makes it free, while 0 would make
// it locked at no cost. Index 2 gives damage 20, clip 7 and range 102, so each figure on screen
// can be told apart.
Weapon weapon(const std::string& name, int index, int price = -1, PurchaseType type = PurchaseType::Cash) {
    Weapon w;
    w.weaponName = name;
    w.weaponIndex = index;
    w.weaponDamage = 10 * index;
    w.weaponClipSize = 5 + index;
    w.weaponRange = 100 + index;
    w.isWeaponPurchaseable = price >= 0;
    w.purchasingAttributes = {type, std::max(price, 0)};
    return w;
}

// A weapon store wired by hand with four weapons: a free Pistol, two priced in cash and one in
// gold. Tests adjust preferences or the weapon list first and then call open().
struct Shop {
    ScreenTestWorld w;
    // The body runs after every member initialiser, so build() can use store and priceIcon
    // although they are declared further down. Both need w, which has to stay the first member.
    explicit Shop(const std::string& scene = {}) : w(scene) { build(); }

    WeaponStore& store = w.pending<WeaponStore>("WeaponStore");
    vb::Image& priceIcon = w.image("PriceIcon");

    void build() {
        EXPECT_TRUE(w.sceneLoaded);
        store.weapons = {weapon("Pistol", 1), weapon("SMG", 2, 400),
                         weapon("Shotgun", 3, 15, PurchaseType::Gold), weapon("Rifle", 4, 1500)};
        // Each weapon gets its own model entity, so a test can see that one is shown while the
        // others are hidden.
        for (Weapon& wp : store.weapons) {
            wp.weaponObj = &w.panel(wp.weaponName + "Model");
        }
        store.itemWeapon =
            w.world.engine().assets().load<vb::Template>("templates/frontend_weapon_item.json");
        store.pnl_WeaponShowCase = &w.panel("List");
        // Only the cash icon is set; the gold one stays empty, which the Shotgun test relies on.
        store.spr_Cash = w.world.engine().assets().load<vb::Sprite>("textures/checker.png");
        store.txt_WeaponName = &w.text("Name");
        store.txt_WeaponDamage = &w.text("Damage");
        store.txt_WeaponClip = &w.text("Clip");
        store.txt_WeaponRange = &w.text("Range");
        store.txt_WeaponPrice = &w.text("Price");
        store.img_WeaponPriceIcon = &priceIcon;
        store.btn_SelectWeapon = &w.button("Select");
        store.btn_Next = &w.button("Next");
    }
    // The equipped index is written before the store goes live, because the entries read it while
    // the list is being built. The default of 1 is the Pistol.
    void open(int selected = 1) {
        w.prefs().setInt("selectedWeapon", selected);
        w.goLive(store);
        w.world.step();
    }
    // Usable only after open(), since ref_Weapons is empty until then and at() throws.
    WeaponItem& item(size_t i) { return *store.ref_Weapons.at(i); }
    // Goes through the entry's real button, so the click wiring of WeaponItem is tested as well.
    void view(size_t i) { item(i).btn_weapon->click(); }
    std::string price() { return store.txt_WeaponPrice->text; }
    bool canSelect() { return store.btn_SelectWeapon->interactable(); }
    bool canGoOn() { return store.btn_Next->interactable(); }
};

TEST(WeaponStoreTest, OpeningListsEveryWeaponOwnsTheFreeOneAndShowsTheFirst) {
    Shop s;
    s.open(1);
    ASSERT_EQ(s.store.ref_Weapons.size(), 4u);
    EXPECT_EQ(s.item(1).entity().name(), "SMG");
    EXPECT_EQ(s.item(1).entity().parent(), s.store.pnl_WeaponShowCase.get());
    EXPECT_EQ(s.w.prefs().getInt("Pistol"), 1);
    // Checks for the key itself, not its value: listing a locked weapon must not write anything
    // for it.
    EXPECT_FALSE(s.w.prefs().hasKey("SMG"));
    EXPECT_FALSE(s.item(0).pnl_Locked->activeSelf());
    EXPECT_TRUE(s.item(1).pnl_Locked->activeSelf());
    EXPECT_TRUE(s.item(0).pnl_Selected->activeSelf());
    EXPECT_FALSE(s.item(2).pnl_Selected->activeSelf());

    EXPECT_EQ(s.store.txt_WeaponName->text, "Pistol");
    // The Pistol has index 1, hence damage 10 * 1, clip 5 + 1 and range 100 + 1.
    EXPECT_EQ(s.store.txt_WeaponDamage->text, "10");
    EXPECT_EQ(s.store.txt_WeaponClip->text, "6");
    EXPECT_EQ(s.store.txt_WeaponRange->text, "101");
    EXPECT_EQ(s.price(), "Equipped");
    EXPECT_FALSE(s.priceIcon.entity().activeSelf());
    EXPECT_FALSE(s.canSelect());
    EXPECT_TRUE(s.canGoOn());
    EXPECT_TRUE(s.store.weapons[0].weaponObj->activeSelf());
    EXPECT_FALSE(s.store.weapons[1].weaponObj->activeSelf());
}

// The Knife is last in the list and the store opens on the first weapon, so its key can only come
// from building its entry.
TEST(WeaponStoreTest, AFreeWeaponIsOwnedAfterOneVisitEvenIfNeverViewed) {
    Shop s;
    s.store.weapons.push_back(weapon("Knife", 9));
    s.store.weapons.back().weaponObj = &s.w.panel("KnifeModel");
    s.open();
    EXPECT_EQ(s.w.prefs().getInt("Knife"), 1);
}

TEST(WeaponStoreTest, ViewingALockedWeaponShowsItsPriceInItsCurrency) {
    Shop s;
    s.open();
    // Entry 2 is the Shotgun, priced at 15 gold.
    s.view(2);
    EXPECT_EQ(s.store.currentWeaponItem.get(), &s.item(2));
    EXPECT_EQ(s.price(), "15 Gold");
    EXPECT_TRUE(s.priceIcon.entity().activeSelf());
    EXPECT_FALSE(s.priceIcon.sprite) << "gold has no icon set in this store";
    EXPECT_TRUE(s.canSelect());
    EXPECT_FALSE(s.canGoOn());
    EXPECT_TRUE(s.store.weapons[2].weaponObj->activeSelf());
    EXPECT_FALSE(s.store.weapons[0].weaponObj->activeSelf());
    EXPECT_TRUE(s.item(0).pnl_Selected->activeSelf()) << "a locked weapon takes no highlight";

    s.view(1);
    EXPECT_EQ(s.priceIcon.sprite, s.store.spr_Cash);
}

TEST(WeaponStoreTest, CashEqualToThePriceBuysAndTheBalanceBecomesZero) {
    Shop s;
    s.w.prefs().setInt("dollars", 400);
    s.open();
    s.view(1);
    s.store.btn_SelectWeapon->click();
    // The fallback of -1 tells a stored balance of 0 from a missing key.
    EXPECT_EQ(s.w.prefs().getInt("dollars", -1), 0);
    EXPECT_EQ(s.w.prefs().getInt("SMG"), 1);
    EXPECT_FALSE(s.item(1).pnl_Locked->activeSelf());
    EXPECT_TRUE(s.item(1).pnl_Selected->activeSelf());
    EXPECT_FALSE(s.item(0).pnl_Selected->activeSelf());
    EXPECT_EQ(s.price(), "Equip") << "owned but not yet equipped";
    EXPECT_TRUE(s.canSelect());
    EXPECT_FALSE(s.canGoOn());

    // The first press only bought the SMG; the same button now equips it and stores its index, 2.
    s.store.btn_SelectWeapon->click();
    EXPECT_EQ(s.w.prefs().getInt("selectedWeapon"), 2);
    EXPECT_EQ(s.price(), "Equipped");
    EXPECT_FALSE(s.canSelect());
    EXPECT_TRUE(s.canGoOn());
}

TEST(WeaponStoreTest, TooLittleGoldShowsTheSorryPopupAndChangesNothing) {
    Shop s("MainMenuZedirez");  // the screen service and its popup
    // One short of the Shotgun's price of 15.
    s.w.prefs().setInt("gold", 14);
    s.open();
    s.view(2);
    s.store.btn_SelectWeapon->click();
    EXPECT_EQ(s.w.prefs().getInt("gold"), 14);
    EXPECT_EQ(s.w.prefs().getInt("Shotgun"), 0);
    const std::string sorry = "You don't have enough Gold to purchase this weapon.";
    EXPECT_TRUE(s.w.world.logged(sorry));
    UIManager* screens = UIManager::Instance();
    ASSERT_TRUE(screens && screens->popup);
    EXPECT_EQ(screens->popup->title->text, "Sorry!");
    EXPECT_EQ(screens->popup->description->text, sorry);
    EXPECT_EQ(screens->popup->button1Text->text, "Cancel");
    // The one-button popup hides its second button.
    EXPECT_FALSE(screens->popup->button2->entity().activeSelf());
    // Gives the popup time to open before Cancel is pressed, and the second wait gives it time to
    // shrink. Closing is judged by its scale.
    s.w.world.run(0.5f);
    screens->popup->button1->click();
    s.w.world.run(0.5f);
    EXPECT_LT(screens->popup->transform().localScale().x, 0.02f) << "Cancel closes the popup";
}

TEST(WeaponStoreTest, NextGoesThroughTheLoadingScreen) {
    Shop s;
    // The loading component has to exist before the click, as the next button starts the one it
    // finds in the scene.
    auto& loading = s.w.panel("Loading").addComponent<UILoading>();
    s.open();
    // Usable straight away: open() equips the Pistol, which is also the first weapon in view.
    s.store.btn_Next->click();
    // Loading counts as started once the LoadScene call is pending; the test does not wait for it
    // to run.
    EXPECT_TRUE(loading.isInvoking("LoadScene"));
}

}  // namespace
