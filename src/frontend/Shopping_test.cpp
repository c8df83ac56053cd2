// The player store (cash "TotalCash", statuses under name + "_Status") and the three-character carousel.
#include <gtest/gtest.h>

#include "frontend/PlayerSelection.h"
#include "frontend/Shopping.h"
#include "frontend/testkit/ScreenTestKit.h"
#include "state/EventHandlers.h"

using testkit::ScreenTestWorld;

namespace {

// Builds a store on a component that is not yet live, so a test can seed preferences or widgets
// before open(). The world is declared before the shop because members initialise in that order
// and the shop is created inside the world.
struct Store {
    ScreenTestWorld w;
    Shopping& shop = w.pending<Shopping>("Shop");

    explicit Store(std::vector<std::pair<std::string, int>> characters = {
                       {"Rex", 500}, {"Nova", 800}, {"Kade", 1200}}) {
        shop.PlayerToggleGroup = &w.panel("Group").addComponent<vb::ToggleGroup>();
        shop.PlayerToggleGroup->allowSwitchOff = true;
        for (auto& [name, price] : characters) {
            Shopping::PlayerItem item;
            item.Name = name;
            item.CashValue = price;
            item.NameTxt = &w.text(name + "Name");
            item.CashValueTxt = &w.text(name + "Price");
            item.CashBtn = &w.button(name + "Buy");
            item.Selected = &w.control<vb::Toggle>(name + "Selected");
            shop.Players.push_back(item);
        }
    }
    void open() {
        w.goLive(shop);
        // By the end of this step onFirstRun has called UpdatePlayerStore, which the checks rely
        // on.
        w.world.step();
    }
    // Returns a reference into the shop's vector without a range check; it stays valid while no
    // entries are added.
    Shopping::PlayerItem& player(size_t i) { return shop.Players[i]; }
    // Spells the key out instead of using StatusKey(), so a change of the stored format fails
    // these tests.
    std::string status(const std::string& name) { return w.prefs().getString(name + "_Status"); }
};

// One ownership per character: the starter is owned and playing from the first visit, so the stat
// screens have a player to show; the others wait to be bought.
TEST(ShoppingTest, FirstVisitSelectsTheStarterAndOffersTheOthers) {
    Store s;
    s.open();
    EXPECT_EQ(s.status("Rex"), "Selected");
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "Rex");
    EXPECT_FALSE(s.player(0).CashBtn->entity().activeSelf());
    EXPECT_TRUE(s.player(0).Selected->isOn());
    // Index 0 is the starter, so the loop covers the two characters still for sale.
    for (size_t i = 1; i < 3; ++i) {
        const auto& p = s.player(i);
        EXPECT_EQ(s.status(p.Name), "Unpurchased");
        EXPECT_TRUE(p.CashBtn->entity().activeSelf());
        EXPECT_FALSE(p.Selected->interactable());
        EXPECT_FALSE(p.isPurchased);
        EXPECT_EQ(p.NameTxt->text, p.Name);
        EXPECT_TRUE(s.w.world.logged("Player : " + p.Name + " Status: Unpurchased"));
    }
    // The store prints the bare number, while the carousel puts a dollar sign before its prices.
    EXPECT_EQ(s.player(1).CashValueTxt->text, "800");
}

// The comparison is strict: a balance of 600 refuses a price of 600 and accepts 599.
TEST(ShoppingTest, ThePurchaseNeedsMoreCashThanThePrice) {
    Store s({{"Rex", 0}, {"Nova", 600}, {"Kade", 599}});
    s.open();  // the stat getter starts the balance at 600
    // A refused click must leave both the status and the balance as they were.
    s.player(1).CashBtn->click();
    EXPECT_EQ(s.status("Nova"), "Unpurchased");
    EXPECT_EQ(EventHandlers::getTotalCash(), 600);

    s.player(2).CashBtn->click();
    // 600 - 599 = 1. Buying also selects the character, which turns Rex from Selected back to
    // Purchased.
    EXPECT_EQ(EventHandlers::getTotalCash(), 1);
    EXPECT_EQ(s.status("Kade"), "Selected");
    EXPECT_EQ(s.status("Rex"), "Purchased");
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "Kade");
    // The log carries the price as a negative amount, the change made to the balance.
    EXPECT_TRUE(s.w.world.logged("Item Price : -599"));
    EXPECT_TRUE(s.w.world.logged("Item NAme : Kade"));
    EXPECT_FALSE(s.player(2).CashBtn->entity().activeSelf());
    EXPECT_TRUE(s.player(2).Selected->isOn());
    // The unlock key holds the character's position, 2 for Kade, so the store and the carousel
    // must list characters in the same order.
    EXPECT_EQ(s.w.prefs().getInt("UnlockPlayer2"), 1) << "the carousel sees the purchase";
}

// A character unlocked in the carousel is owned in the store too.
TEST(ShoppingTest, ACarouselUnlockIsAStorePurchase) {
    Store s;
    // Nova has no stored status here, so the unlock flag alone must make it Purchased. It does not
    // become Selected, and it has to be set before open() settles ownership.
    s.w.prefs().setInt("UnlockPlayer1", 1);
    s.open();
    EXPECT_EQ(s.status("Nova"), "Purchased");
    EXPECT_FALSE(s.player(1).CashBtn->entity().activeSelf());
    EXPECT_TRUE(s.player(1).Selected->interactable());
}

// Begins as a returning player who plays Rex and owns Kade, then moves the selection twice, first
// by a purchase and then by a toggle. Each move must return the former choice to Purchased.
TEST(ShoppingTest, BuyingCharacterOneSelectsItAndTheFormerChoiceIsPurchasedAgain) {
    Store s;
    s.w.prefs().setInt("TotalCash", 5000);
    s.w.prefs().setString("Rex_Status", "Selected");
    s.w.prefs().setString("Kade_Status", "Purchased");
    s.open();
    EXPECT_TRUE(s.player(0).Selected->isOn());
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "Rex");
    EXPECT_EQ(s.status("Kade"), "Purchased") << "a purchase later in the list survives the first selection";

    s.player(1).CashBtn->click();
    EXPECT_EQ(s.status("Nova"), "Selected");
    EXPECT_EQ(s.status("Rex"), "Purchased");
    EXPECT_EQ(s.status("Kade"), "Purchased");
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "Nova");
    // 5000 - 800 = 4200.
    EXPECT_EQ(s.w.prefs().getInt("TotalCash"), 4200);
    EXPECT_TRUE(s.player(1).Selected->isOn());
    EXPECT_FALSE(s.player(0).Selected->isOn());

    // No purchase is involved: turning on an owned character's toggle is enough to move the
    // Selected status and publish the new name.
    s.player(2).Selected->isOn(true);  // the player switches to an owned character
    EXPECT_EQ(s.status("Kade"), "Selected");
    EXPECT_EQ(s.status("Nova"), "Purchased");
    EXPECT_EQ(EventHandlers::getPlayerSelected(), "Kade");
}

TEST(ShoppingTest, AnUnknownStatusLeavesTheWidgetsAsTheSceneSetThem) {
    Store s;
    s.w.prefs().setString("Nova_Status", "Borrowed");
    // A hidden button with a usable toggle is the opposite of what Unpurchased shows, so treating
    // the unknown status as Unpurchased would fail the checks below.
    s.player(1).CashBtn->entity().setActive(false);
    s.open();
    EXPECT_FALSE(s.player(1).CashBtn->entity().activeSelf());
    EXPECT_TRUE(s.player(1).Selected->interactable());
    EXPECT_TRUE(s.w.world.logged("Player : Nova Status: Borrowed"));
}

// A carousel of three characters that is already live when the constructor returns. Tests
// therefore change preferences afterwards and move or buy to make the carousel read them.
struct Carousel {
    ScreenTestWorld w;
    PlayerSelection& pick = w.pending<PlayerSelection>("Carousel");
    std::vector<vb::Entity*> accessories;

    Carousel() {
        // The index is static and outlives each test's world; starting at 2 makes the reset to 0
        // visible.
        PlayerSelection::currentIndex = 2;  // left over from an earlier visit
        pick.buyBtn = &w.panel("Buy");
        pick.selectBtn = &w.panel("Select");
        pick.PriceImage = &w.panel("PriceBadge");
        pick.PriceText = &w.text("Price");
        pick.BuyConfirmation = &w.panel("Confirm");
        pick.InsuffecientcoinsPanel = &w.panel("TooPoor");
        pick.BuyConfirmation->setActive(false);
        pick.InsuffecientcoinsPanel->setActive(false);
        // Prices, ids, accessories and textures are parallel lists: one index describes one
        // character in all four.
        pick.Prices = {0, 300, 900};
        pick.playersIds = {"Rex", "Nova", "Kade"};
        for (int i = 0; i < 3; ++i) {
            accessories.push_back(&w.panel("Accessory" + std::to_string(i)));
            // Hidden at first, so an accessory found active was switched on by the carousel.
            accessories.back()->setActive(false);
            pick.PlayerAccessories.emplace_back(accessories.back());
        }
        auto& preview = w.panel("Preview").addComponent<vb::MeshRenderer>();
        pick.playerMaterial = &preview;
        for (int i = 0; i < 3; ++i)
            pick.playerTexture.push_back(w.world.engine().assets().load<vb::Texture>("textures/checker.png"));
        // Character 1 has no texture, so moving to it must clear the preview instead of leaving
        // the texture of character 0.
        pick.playerTexture[1] = {};
        w.goLive(pick);
        w.world.step();
    }
    bool shown(const vb::Ref<vb::Entity>& e) { return e->activeSelf(); }
};

TEST(PlayerSelectionTest, StartsOnTheOwnedFirstCharacterAndCyclesBothWays) {
    Carousel c;
    EXPECT_EQ(PlayerSelection::currentIndex, 0);
    // The first character counts as owned without a purchase, and the unlock is stored.
    EXPECT_EQ(c.w.prefs().getInt("UnlockPlayer0"), 1);
    EXPECT_TRUE(c.shown(c.pick.selectBtn));
    EXPECT_FALSE(c.shown(c.pick.buyBtn));
    EXPECT_FALSE(c.shown(c.pick.PriceImage));
    EXPECT_TRUE(c.accessories[0]->activeSelf());
    EXPECT_TRUE(c.pick.playerMaterial->material.mainTexture);

    c.pick.Next();
    c.w.world.step();
    EXPECT_EQ(PlayerSelection::currentIndex, 1);
    EXPECT_FALSE(c.accessories[0]->activeSelf());
    EXPECT_TRUE(c.accessories[1]->activeSelf());
    EXPECT_FALSE(c.pick.playerMaterial->material.mainTexture);
    EXPECT_TRUE(c.shown(c.pick.buyBtn));
    EXPECT_TRUE(c.shown(c.pick.PriceImage));
    EXPECT_FALSE(c.shown(c.pick.selectBtn));
    EXPECT_EQ(c.pick.PriceText->text, "$300");

    // From index 1 these two calls pass through 2 and wrap to 0.
    c.pick.Next();
    c.pick.Next();
    EXPECT_EQ(PlayerSelection::currentIndex, 0) << "next from character 2 shows character 0";
    c.pick.Previous();
    EXPECT_EQ(PlayerSelection::currentIndex, 2) << "previous from character 0 shows character 2";
    EXPECT_EQ(c.pick.PriceText->text, "$900");
}

TEST(PlayerSelectionTest, ACharacterBoughtInTheStoreIsNotSoldAgain) {
    Carousel c;
    // UnlockPlayer2 stays unset, so the store's status alone must mark Kade as owned when Previous
    // wraps from 0 to 2.
    c.w.prefs().setString("Kade_Status", "Selected");
    c.pick.Previous();
    EXPECT_TRUE(c.shown(c.pick.selectBtn));
    EXPECT_FALSE(c.shown(c.pick.buyBtn));
}

// Here a balance equal to the price is enough, 300 for 300, whereas the store refuses an equal
// balance.
TEST(PlayerSelectionTest, CashEqualToThePriceBuysAndLeavesNothing) {
    Carousel c;
    c.w.prefs().setInt("TotalCash", 300);
    c.pick.Next();
    // Buy opens the confirmation; the charge and the unlock are checked after BuyYes.
    c.pick.Buy();
    EXPECT_TRUE(c.shown(c.pick.BuyConfirmation));
    EXPECT_FALSE(c.shown(c.pick.InsuffecientcoinsPanel));
    c.pick.BuyYes();
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(c.w.prefs().getInt("TotalCash", -1), 0);
    EXPECT_EQ(c.w.prefs().getInt("UnlockPlayer1"), 1);
    // A carousel purchase leaves the character Purchased, while one made in the store selects it
    // at once.
    EXPECT_EQ(c.w.prefs().getString("Nova_Status"), "Purchased") << "the store sees the purchase";
    EXPECT_FALSE(c.shown(c.pick.BuyConfirmation));
    EXPECT_FALSE(c.shown(c.pick.buyBtn));
    EXPECT_TRUE(c.shown(c.pick.selectBtn));

    // Going to character 2 and back makes the carousel work out the buttons for character 1
    // afresh.
    c.pick.Next();
    c.pick.Previous();
    EXPECT_TRUE(c.shown(c.pick.selectBtn)) << "the unlock is permanent";
}

TEST(PlayerSelectionTest, TooLittleCashShowsTheInsufficientPanelAndBuysNothing) {
    Carousel c;
    // One short of the 300 that character 1 costs.
    c.w.prefs().setInt("TotalCash", 299);
    c.pick.Next();
    c.pick.Buy();
    EXPECT_TRUE(c.shown(c.pick.InsuffecientcoinsPanel));
    EXPECT_FALSE(c.shown(c.pick.BuyConfirmation));
    c.pick.CloseInsufficientPanel();
    EXPECT_FALSE(c.shown(c.pick.InsuffecientcoinsPanel));

    c.pick.BuyYes();  // a confirmation reached some other way still cannot overdraw
    EXPECT_EQ(c.w.prefs().getInt("TotalCash"), 299);
    EXPECT_EQ(c.w.prefs().getInt("UnlockPlayer1"), 0);
    EXPECT_TRUE(c.shown(c.pick.InsuffecientcoinsPanel));

    // 1000 covers the price, so Buy opens the confirmation and BuyNo must close it without
    // unlocking anything.
    c.w.prefs().setInt("TotalCash", 1000);
    c.pick.Buy();
    c.pick.BuyNo();
    EXPECT_FALSE(c.shown(c.pick.BuyConfirmation));
    EXPECT_EQ(c.w.prefs().getInt("UnlockPlayer1"), 0);
}

}  // namespace

namespace {
// The load must fail, and the message gives the field, the position and the value. Positions count
// from zero, so [2] is the third price.
TEST(PriceCheck, ANegativePriceInTheListStopsTheLoadWithItsIndex) {
    ScreenTestWorld w;
    EXPECT_FALSE(w.load("frontend_negative_price.json"));
    EXPECT_TRUE(w.world.logged("field \"Prices\": [2] must not be negative, got -500"))
        << (w.world.log().empty() ? "" : w.world.log().back());
}
}  // namespace
