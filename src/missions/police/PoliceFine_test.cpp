/*
 * Drives the police gauge in a small test world through setThreatLevel and button clicks, then
 * advances frames and looks at the bar, the icon, the panel and the stored cash. A frame is a
 * sixtieth of a second of game time, so frame counts turn directly into fractions of the bar.
 * Loops over levels or balances build a new gauge each round, so its state does not carry over.
 * The last test needs no gauge and goes through the scene loader instead.
 */
#include "missions/police/PoliceFine.h"

#include <gtest/gtest.h>

#include "missions/police/MissionPoliceTypes.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace {

// A gauge wired to its icon, bar, fine panel and three buttons. The pointers own nothing; they are
// shortcuts to what was created in the world.
struct Gauge {
    vb::TestWorld world{{registerMissionPoliceTypes}};
    PoliceFine* gauge = nullptr;
    vb::Image* icon = nullptr;
    vb::Image* bar = nullptr;
    vb::Entity* finePanel = nullptr;
    vb::Button* pay = nullptr;
    vb::Button* video = nullptr;
    vb::Button* close = nullptr;

    Gauge() {
        vb::Entity& e = world.create("PoliceThreat");
        // Kept inactive while it is put together, so that the gauge is activated at the end with
        // its references already set.
        e.setActive(false);
        icon = &world.create("Icon", &e).addComponent<vb::Image>();
        bar = &world.create("Bar", &e).addComponent<vb::Image>();
        bar->imageType = vb::ImageType::Filled;
        bar->fillAmount(0.0f);
        finePanel = &world.create("FinePanel", &e);
        pay = &world.create("Pay", finePanel).addComponent<vb::Button>();
        video = &world.create("Video", finePanel).addComponent<vb::Button>();
        close = &world.create("Close", finePanel).addComponent<vb::Button>();
        gauge = &e.addComponent<PoliceFine>();
        gauge->iconPolice = icon;
        gauge->ThreatLevelFiller = bar;
        gauge->finePanel = finePanel;
        gauge->payingFineBtn = pay;
        gauge->watchVideoBtn = video;
        gauge->closeBtn = close;
        e.setActive(true);
    }
    // The panel is hidden once the gauge is active, so a test that needs it open shows it by hand.
    void openFinePanel() { finePanel->setActive(true); }
};

TEST(PoliceFine, TheBarSlidesAtOneFullBarPerSecond) {
    Gauge g;
    EXPECT_FALSE(g.finePanel->activeSelf());
    g.world.step(5);
    EXPECT_FLOAT_EQ(g.bar->fillAmount(), 0.0f);  // idle until a level comes in

    g.gauge->setThreatLevel(1);
    EXPECT_FLOAT_EQ(g.gauge->targetFill, 1.0f / 3.0f);
    // Ten frames of 1/60 s at one bar per second give 10/60, still short of the target of 1/3.
    g.world.step(10);
    EXPECT_NEAR(g.bar->fillAmount(), 10.0f / 60.0f, 1e-5f);
    // Twelve more frames would reach 22/60, past 20/60, so this also shows that the bar stops at
    // its target.
    g.world.run(0.2f);
    EXPECT_FLOAT_EQ(g.bar->fillAmount(), 1.0f / 3.0f);
    EXPECT_EQ(g.icon->color, vb::Color::white());
    EXPECT_FALSE(g.gauge->OnSiren);

    g.gauge->setThreatLevel(0);  // sliding back down at the same speed
    g.world.step(6);
    EXPECT_NEAR(g.bar->fillAmount(), 1.0f / 3.0f - 0.1f, 1e-5f);
}

TEST(PoliceFine, AtTheMaximumTheBarFillsAndTheSirenStarts) {
    // Level 3 meets the default maximum exactly and level 5 exceeds it. The target is not clamped,
    // 5/3 for level 5, but the bar is.
    for (int level : {3, 5}) {
        Gauge g;
        g.gauge->setThreatLevel(level);
        EXPECT_FLOAT_EQ(g.gauge->targetFill, float(level) / 3.0f);
        EXPECT_TRUE(g.gauge->OnSiren);
        g.world.run(1.0f);
        EXPECT_NEAR(g.bar->fillAmount(), 1.0f, 1e-5f) << level;
        g.world.run(1.0f);  // 5/3 stops at the full bar
        EXPECT_FLOAT_EQ(g.bar->fillAmount(), 1.0f) << level;
        EXPECT_EQ(g.icon->color, g.gauge->ThreatColorBlink);
        EXPECT_NE(g.icon->color, vb::Color::white());
    }
}

TEST(PoliceFine, TheSirenBlinksRedToBlueOverFourSeconds) {
    // Covers each stretch of the period: fading to blue in the first second, holding blue until
    // the third, fading back to red by the fourth. 4.25 is a quarter second into the next period,
    // hence 0.75 red and 0.25 blue.
    const std::pair<float, vb::Color> cases[] = {
        {0.0f, vb::Color::red()},  {0.5f, {0.5f, 0, 0.5f, 1}},    {1.0f, vb::Color::blue()},
        {2.0f, vb::Color::blue()}, {3.0f, vb::Color::blue()},     {3.5f, {0.5f, 0, 0.5f, 1}},
        {4.0f, vb::Color::red()},  {4.25f, {0.75f, 0, 0.25f, 1}},
    };
    for (auto [t, expected] : cases) {
        vb::Color c = PoliceFine::sirenColor(t);
        EXPECT_NEAR(c.r, expected.r, 1e-5f) << t;
        EXPECT_NEAR(c.b, expected.b, 1e-5f) << t;
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST(PoliceFine, ALowerLevelWhitensTheIconButTheSirenStaysOn) {
    Gauge g;
    g.gauge->setThreatLevel(3);
    g.world.run(0.5f);
    g.gauge->setThreatLevel(1);
    // The call itself whitens the icon. The siren is still on, so the next frame paints it again
    // with the colour for the current game time.
    EXPECT_EQ(g.icon->color, vb::Color::white());
    EXPECT_TRUE(g.gauge->OnSiren);
    g.world.step();
    EXPECT_EQ(g.icon->color, PoliceFine::sirenColor(vb::Time::time()));
}

TEST(PoliceFine, PausedTheBarAndTheSirenStandStill) {
    Gauge g;
    g.gauge->setThreatLevel(3);
    g.world.run(0.5f);
    float fill = g.bar->fillAmount();
    vb::Color colour = g.icon->color;
    // With the time scale at zero the world still runs frames, but game time stands still, and
    // both the slide and the blink depend on it.
    vb::Time::setTimeScale(0.0f);
    g.world.run(2.0f);
    EXPECT_FLOAT_EQ(g.bar->fillAmount(), fill);
    EXPECT_EQ(g.icon->color, colour);
    vb::Time::setTimeScale(1.0f);
    g.world.step();
    EXPECT_GT(g.bar->fillAmount(), fill);
}

TEST(PoliceFine, TheFineIsPaidOnlyWhenTheBalanceCoversIt) {
    // One below the fine of 250, exactly the fine, and above it: the balances end at 249, 0 and
    // 150.
    for (int balance : {249, 250, 400}) {
        Gauge g;
        vb::PreferenceStore& store = vb::PreferenceStore::current();
        store.setInt("TotalCash", balance);
        // Differs from the default, so that the return to 3 after paying can be seen.
        g.gauge->maxThreatLevel = 5;
        g.gauge->setThreatLevel(5);
        // Half a second towards a target of 5/5 leaves the bar at 0.5, the value expected after
        // the gauge is hidden.
        g.world.run(0.5f);
        g.openFinePanel();
        g.pay->click();
        bool paid = balance >= 250;
        EXPECT_EQ(store.getInt("TotalCash"), paid ? balance - 250 : balance);
        EXPECT_EQ(!g.gauge->entity().activeSelf(), paid);
        EXPECT_EQ(g.finePanel->activeInHierarchy(), !paid);
        // An unpaid fine leaves the gauge showing, so there is no reset to check.
        if (!paid) continue;

        // Hidden, the gauge went back to idle with the default maximum; the bar stays where it was.
        EXPECT_FALSE(g.gauge->OnActive);
        EXPECT_FALSE(g.gauge->OnSiren);
        EXPECT_EQ(g.gauge->maxThreatLevel, 3);
        EXPECT_FLOAT_EQ(g.gauge->targetFill, 0.0f);
        EXPECT_FLOAT_EQ(g.gauge->fillThreat, 0.0f);
        EXPECT_FLOAT_EQ(g.bar->fillAmount(), 0.5f);
    }
}

TEST(PoliceFine, CloseHidesThePanelAndVideoDoesNothing) {
    Gauge g;
    g.openFinePanel();
    g.video->click();
    EXPECT_TRUE(g.finePanel->activeSelf());
    g.close->click();
    EXPECT_FALSE(g.finePanel->activeSelf());
    // Closing hides the panel alone; the gauge stays on the HUD.
    EXPECT_TRUE(g.gauge->entity().activeSelf());
}

}  // namespace

// A bad value fails the load as a whole, and the log must name the component, the field and the
// value found.
TEST(PoliceFineLoad, ANegativeFineStopsTheLoadWithALineNamingTheField) {
    vb::TestWorld world{{registerMissionPoliceTypes}};
    EXPECT_FALSE(world.loadFixture("police_negative_fine.json"));
    EXPECT_TRUE(world.logged("\"PoliceFine\", field \"FineValue\": must not be negative, got -500"))
        << (world.log().empty() ? "" : world.log().back());
}
