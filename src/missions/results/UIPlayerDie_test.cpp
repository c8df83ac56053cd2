/*
 * Checks the death screen's countdown, its typed message and the payment of the fee against stored
 * balances. The countdown test advances game time in steps around the five-second limit, with a
 * pause in between. The payment test opens the payment panel by hand instead of waiting for the
 * countdown.
 */
#include "missions/results/UIPlayerDie.h"

#include <gtest/gtest.h>

#include "missions/results/MissionResultTypes.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace {

// A death screen with its texts, its two panels and a button in each.
struct Death {
    vb::TestWorld world{{registerMissionResultTypes}};
    UIPlayerDie* screen = nullptr;
    vb::Text* clock = nullptr;
    vb::Text* description = nullptr;
    vb::Text* fine = nullptr;
    vb::Button* pay = nullptr;
    vb::Button* video = nullptr;
    vb::Entity* payPanel = nullptr;
    vb::Entity* videoPanel = nullptr;

    Death() {
        vb::Entity& e = world.create("DeathScreen");
        e.setActive(false);
        clock = &world.create("Time", &e).addComponent<vb::Text>();
        description = &world.create("Description", &e).addComponent<vb::Text>();
        fine = &world.create("Fine", &e).addComponent<vb::Text>();
        payPanel = &world.create("PayCashPanel", &e);
        // Both panels start hidden, so the video panel seen at the start of a test was shown by
        // the screen's activation.
        payPanel->setActive(false);
        videoPanel = &world.create("WatchVideoPanel", &e);
        videoPanel->setActive(false);
        pay = &world.create("PayFine", payPanel).addComponent<vb::Button>();
        video = &world.create("WatchVideo", videoPanel).addComponent<vb::Button>();
        screen = &e.addComponent<UIPlayerDie>();
        screen->TimeTxt = clock;
        screen->descriptionTxt = description;
        screen->fineTxt = fine;
        screen->PayFineBtn = pay;
        screen->WatchVideoBtn = video;
        screen->PayCashPanel = payPanel;
        screen->WatchVideoPanel = videoPanel;
        e.setActive(true);
    }
    vb::Entity& entity() { return screen->entity(); }
};

TEST(UIPlayerDie, OffersTheVideoForFiveSecondsThenTheFee) {
    Death d;
    EXPECT_TRUE(d.videoPanel->activeSelf());
    d.world.run(4.0f);
    EXPECT_EQ(d.clock->text, "00h 00m 01s");

    vb::Time::setTimeScale(0.0f);  // game time: paused, the countdown waits
    d.world.run(3.0f);
    EXPECT_EQ(d.clock->text, "00h 00m 01s");
    vb::Time::setTimeScale(1.0f);

    // Brings the counted time to 4.95 seconds, just short of the limit; the next 0.1 takes it to
    // 5.05. The three paused seconds do not count.
    d.world.run(0.95f);
    EXPECT_FALSE(d.screen->timesUp);
    EXPECT_TRUE(d.videoPanel->activeSelf());
    d.world.run(0.1f);
    EXPECT_TRUE(d.screen->timesUp);
    EXPECT_FALSE(d.videoPanel->activeSelf());
    EXPECT_TRUE(d.payPanel->activeSelf());
    EXPECT_EQ(d.clock->text, "00h 00m 00s");
    EXPECT_FLOAT_EQ(d.screen->timeToPay, 0.0f);

    // Once per screen: shown again, it does not count down afresh.
    d.entity().setActive(false);
    d.entity().setActive(true);
    // A marker text: a countdown still running would overwrite it on the next frame.
    d.clock->text = "untouched";
    d.world.run(1.0f);
    EXPECT_EQ(d.clock->text, "untouched");
    EXPECT_TRUE(d.videoPanel->activeSelf());
}

TEST(UIPlayerDie, TypesTheRecoveryMessageAndShowsTheFee) {
    Death d;
    d.screen->SetAttributes("Get up", 250);
    EXPECT_EQ(d.fine->text, "250");
    EXPECT_EQ(d.screen->fine, 250);
    EXPECT_EQ(d.screen->des, "Get up");
    // One letter appears in the call and one in each of the two frames, which makes "Get".
    d.world.step(2);
    EXPECT_EQ(d.description->text, "Get");
    d.screen->SetAttributes("Try again", 10);
    // The second message replaces the first at once, beginning with its own first letter.
    EXPECT_EQ(d.description->text, "T");
    // Nine letters need eight more frames, and the typing ends a frame after the last letter, so
    // ten are enough for isTyping to turn false.
    d.world.step(10);
    EXPECT_EQ(d.description->text, "Try again");
    EXPECT_FALSE(d.screen->isTyping());
}

TEST(UIPlayerDie, PaysTheFeeOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int balance;  // -1: no balance stored yet
        int fee;
        bool setFee;
        int balanceAfter;
        bool closed;
    };
    // Covers a balance below the fee, above it and equal to it, which leaves 0. With no balance
    // stored, the payment is refused; a fee of 0 goes through and takes nothing.
    const Case cases[] = {
        {100, 250, true, 100, false}, {300, 250, true, 50, true}, {250, 250, true, 0, true},
        {-1, 250, true, -1, false},   {40, 0, false, 40, true},  // before any SetAttributes the fee is 0
    };
    for (const Case& c : cases) {
        Death d;
        vb::PreferenceStore& store = vb::PreferenceStore::current();
        if (c.balance >= 0) store.setInt("TotalCash", c.balance);
        if (c.setFee) d.screen->SetAttributes("", c.fee);
        d.payPanel->setActive(true);
        d.pay->click();
        // A missing key is read as -1, so the row without a balance also checks that a refused
        // payment does not create one.
        EXPECT_EQ(store.hasKey("TotalCash") ? store.getInt("TotalCash") : -1, c.balanceAfter) << c.balance;
        EXPECT_EQ(!d.entity().activeSelf(), c.closed) << c.balance;
    }
}

TEST(UIPlayerDie, TheVideoButtonDoesNothing) {
    Death d;
    // Enough cash for a payment to go through, so an unchanged balance means that neither the
    // click nor the direct call took any.
    vb::PreferenceStore::current().setInt("TotalCash", 500);
    d.video->click();
    d.screen->OnWatchVideo();
    EXPECT_TRUE(d.entity().activeSelf());
    EXPECT_EQ(vb::PreferenceStore::current().getInt("TotalCash"), 500);
}

}  // namespace
