/*
 * Checks the HUD against a small hand-wired scene: figures in, label text, alpha and active flags
 * out. The Hud fixture builds one widget per field and two probed entities per mission group. Each
 * probe writes its entity's name to a shared list when it is hidden, which lets the mission tests
 * check the order of the switches as well as the result. That list outlives a single test, so it
 * has to be cleared just before the call being traced.
 */
#include "missions/hud/UIGamePlayManager.h"

#include <gtest/gtest.h>

#include "missions/hud/MissionHudTypes.h"
#include "missions/zones/MissionPoint.h"
#include "missions/zones/MissionZoneTypes.h"
#include "platform/testing/TestWorld.h"

namespace {

using Velbrook::LevelType;

std::vector<std::string> switchedOff;

// Notes when its entity is hidden, so the order of the group switches shows.
class OffProbe : public vb::Component {
public:
    void onDeactivate() override { switchedOff.push_back(entity().name()); }
};

// A fresh world with a fully wired HUD. The raw pointers reach the same widgets the HUD holds by
// reference, so a test reads results without going through the HUD.
struct Hud {
    vb::TestWorld world{{registerMissionHudTypes, registerMissionZoneTypes}};
    UIGamePlayManager* hud = nullptr;
    vb::Text* cash = nullptr;
    vb::Text* timer = nullptr;
    vb::Text* carClock = nullptr;
    vb::Text* bikeClock = nullptr;
    vb::Text* gangsters = nullptr;
    vb::Text* civilians = nullptr;
    PoliceFine* gauge = nullptr;
    // One entity per group, named after it, so the order of the switches can be traced.
    std::vector<vb::Entity*> civilianGroup, gangsterGroup, carGroup, bikeGroup, deliveryGroup;

    Hud() {
        vb::Entity& e = world.create("HUD");
        hud = &e.addComponent<UIGamePlayManager>();
        // Makes a child entity of the HUD with a text component and returns that component, which
        // lives as long as the world.
        auto text = [&](const char* name) { return &world.create(name, &e).addComponent<vb::Text>(); };
        cash = text("Cash");
        timer = text("Timer");
        carClock = text("CarClock");
        bikeClock = text("BikeClock");
        gangsters = text("Gangsters");
        civilians = text("Civilians");
        vb::Entity& gaugeEntity = world.create("PoliceThreat", &e);
        // The gauge starts hidden, so a test that finds it active knows the HUD switched it on.
        gaugeEntity.setActive(false);
        gauge = &gaugeEntity.addComponent<PoliceFine>();
        hud->CashTxt = cash;
        hud->TimerTxt = timer;
        hud->_carRideTimeTxt = carClock;
        hud->_bikeRideTimeTxt = bikeClock;
        hud->GangsterKillCountTxt = gangsters;
        hud->CiviliansKillCountTxt = civilians;
        hud->PoliceThreat = gauge;
        hud->ShootBtn = &world.create("Shoot", &e);
        hud->CallerPanel = &world.create("Caller", &e);
        group(hud->OnCiviliansKillsMissionUI, civilianGroup, "civilian");
        group(hud->OnGangsterKillsMissionUI, gangsterGroup, "gangster");
        group(hud->OnCarRidingMissionUI, carGroup, "car");
        group(hud->OnBikeRidingMissionUI, bikeGroup, "bike");
        group(hud->OnBoxDelivery, deliveryGroup, "delivery");
    }
    // Adds two entities numbered 0 and 1, for example "car0" and "car1", to the HUD's list and to
    // the fixture's own. Two are needed to show that a whole group is switched, and in list order.
    void group(std::vector<vb::Ref<vb::Entity>>& refs, std::vector<vb::Entity*>& entities,
               const std::string& name) {
        for (int k = 0; k < 2; ++k) {
            entities.push_back(&world.create(name + std::to_string(k), &hud->entity()));
            entities.back()->addComponent<OffProbe>();
            refs.push_back(entities.back());
        }
    }
    // Compares each entity's own switch, not whether its parents are on. An empty group passes for
    // either value.
    static bool all(const std::vector<vb::Entity*>& group, bool shown) {
        for (vb::Entity* e : group)
            if (e->activeSelf() != shown) return false;
        return true;
    }
};

// 3725 seconds are 3600 + 120 + 5, hence one hour, two minutes and five seconds; zero still prints
// all three parts.
TEST(UIGamePlayManager, LinesAndCountersShowTheirFigures) {
    Hud h;
    h.hud->UpdateCollectedCash(600);
    EXPECT_EQ(h.cash->text, "$ 600");
    h.hud->SetTimer(3725);
    EXPECT_EQ(h.timer->text, "01h 02m 05s");
    h.hud->SetTimer(0);
    EXPECT_EQ(h.timer->text, "00h 00m 00s");
    h.hud->UpdateTargetKillsCount(3, 5);
    EXPECT_EQ(h.gangsters->text, "3/5");
    EXPECT_TRUE(h.world.logged("Killed: 3"));
    h.hud->UpdateCivilianKillsCount(12);
    EXPECT_EQ(h.civilians->text, "12");

    h.hud->SetShootBtnStatus(false);
    EXPECT_FALSE(h.hud->ShootBtn->activeSelf());
    h.hud->SetCallerStatus(false);
    EXPECT_FALSE(h.hud->CallerPanel->activeSelf());
    h.hud->SetCallerStatus(true);
    EXPECT_TRUE(h.hud->CallerPanel->activeSelf());
}

TEST(UIGamePlayManager, RideClocksDimOverOneRealSecondEvenWhilePaused) {
    Hud h;
    // Game time stands still for the whole test, so any change of alpha must come from real time.
    vb::Time::setTimeScale(0.0f);
    h.hud->SetCarTimer(120, 30, false);
    EXPECT_EQ(h.carClock->text, "00h 01m 30s");
    // Halfway through the one-second fade from 1.0 to 0.5 the alpha is 0.75; the second half
    // brings it to 0.5.
    h.world.run(0.5f);
    EXPECT_NEAR(h.carClock->canvasAlpha(), 0.75f, 1e-4f);
    h.world.run(0.5f);
    EXPECT_FLOAT_EQ(h.carClock->canvasAlpha(), 0.5f);

    h.hud->SetBikeTimer(60, 75, true);  // past its end the clock runs negative
    EXPECT_EQ(h.bikeClock->text, "00h 00m -15s");
    // This label was never dimmed, so fading to full leaves it at 1.0 with no time having to pass.
    EXPECT_FLOAT_EQ(h.bikeClock->canvasAlpha(), 1.0f);
    // The dimmed car clock takes the same second to light up again, and 120 - 40 = 80 seconds
    // reads as 1m 20s.
    h.hud->SetCarTimer(120, 40, true);
    h.world.run(1.0f);
    EXPECT_FLOAT_EQ(h.carClock->canvasAlpha(), 1.0f);
    EXPECT_EQ(h.carClock->text, "00h 01m 20s");
}

// Raises the level first and then drops it to 0 on the same gauge, so the second half starts from
// a gauge that is visible and filled.
TEST(UIGamePlayManager, ThePoliceGaugeShowsOnlyAboveZeroButAlwaysGetsTheLevel) {
    Hud h;
    h.hud->UpdatePoliceThreatStatus(2, 3);
    EXPECT_TRUE(h.gauge->entity().activeSelf());
    EXPECT_FLOAT_EQ(h.gauge->fillThreat, 2.0f);
    h.hud->UpdatePoliceThreatStatus(0, 3);
    EXPECT_FALSE(h.gauge->entity().activeSelf());
    EXPECT_TRUE(h.gauge->OnActive);  // level 0 still handed in, after hiding reset it
    EXPECT_FLOAT_EQ(h.gauge->fillThreat, 0.0f);
    EXPECT_FLOAT_EQ(h.gauge->targetFill, 0.0f);
}

TEST(UIGamePlayManager, EachKindOfMissionShowsItsOwnGroup) {
    // One row per kind. The expected group is a pointer to a member, as the table is built before
    // any Hud exists; hiddenOrder names the groups in the order they go off.
    struct Case {
        LevelType kind;
        const std::vector<vb::Entity*> Hud::*shown;
        std::string hiddenOrder;
    };
    const Case cases[] = {
        {LevelType::Ultimate_Killing, &Hud::civilianGroup, "gangster bike car"},
        {LevelType::Kill_Gangsters, &Hud::gangsterGroup, "civilian bike car"},
        {LevelType::Vehicle_Steeling_Roaming, &Hud::carGroup, "civilian gangster bike"},
        {LevelType::Bike_Steeling_Roaming, &Hud::bikeGroup, "civilian gangster car"},
        {LevelType::Box_Delivery, &Hud::deliveryGroup, "civilian bike car gangster"},
        {LevelType::Agent_PickDrop, &Hud::deliveryGroup, "civilian bike car gangster"},
        {LevelType::Superman_kill, &Hud::deliveryGroup, "civilian bike car gangster"},
    };
    // The four groups that can be hidden. Delivery is left out and checked on its own below.
    const std::vector<vb::Entity*> Hud::*groups[] = {&Hud::civilianGroup, &Hud::gangsterGroup, &Hud::carGroup,
                                                     &Hud::bikeGroup};
    for (const Case& c : cases) {
        // A new scene for each row starts with every group on, so nothing hidden by the row before
        // can make this one pass.
        Hud h;
        vb::Entity& point = h.world.create("CallPoint");
        auto& mp = point.addComponent<MissionPoint>();
        mp.typeOfLevel = c.kind;
        // Cleared after the scene is built, so only the switches made by the next call are
        // recorded.
        switchedOff.clear();
        h.hud->UpdateMissionMainUI(mp);
        // The group expected on is the one whose member pointer equals the row's. In the delivery
        // rows none matches, so all four must be off.
        for (auto g : groups) EXPECT_TRUE(Hud::all(h.*g, g == c.shown)) << int(c.kind);
        EXPECT_TRUE(Hud::all(h.deliveryGroup, true)) << int(c.kind);  // never hidden here

        std::string order;
        // Hidden names come in pairs. "gangster0", "gangster1", "bike0", "bike1" becomes "gangster
        // bike": the first name of each pair must end in 0, and its digit is cut off.
        for (size_t k = 0; k < switchedOff.size(); k += 2) {
            EXPECT_EQ(switchedOff[k].back(), '0');  // within a group, in list order
            order += (order.empty() ? "" : " ") + switchedOff[k].substr(0, switchedOff[k].size() - 1);
        }
        EXPECT_EQ(order, c.hiddenOrder) << int(c.kind);
    }
}

// The exact list proves three things at once: the order of the groups, the order within each, and
// that no delivery entity was touched.
TEST(UIGamePlayManager, ResetHidesEveryGroupButDelivery) {
    Hud h;
    switchedOff.clear();
    h.hud->ResetMissionUI();
    EXPECT_EQ(switchedOff, (std::vector<std::string>{"civilian0", "civilian1", "gangster0", "gangster1",
                                                     "bike0", "bike1", "car0", "car1"}));
    for (auto* g : {&h.civilianGroup, &h.gangsterGroup, &h.carGroup, &h.bikeGroup})
        EXPECT_TRUE(Hud::all(*g, false));
    EXPECT_TRUE(Hud::all(h.deliveryGroup, true));
}

TEST(UIGamePlayManager, AnUnwiredHudSkipsWhatIsMissing) {
    vb::TestWorld world({registerMissionHudTypes});
    auto& hud = world.create("HUD").addComponent<UIGamePlayManager>();
    // A list with a null entry differs from an empty one: setGroup does reach the entry and has to
    // get past it.
    hud.OnCarRidingMissionUI = {nullptr};
    hud.UpdateCollectedCash(1);
    hud.SetTimer(1);
    hud.SetCarTimer(1, 0, false);
    hud.SetBikeTimer(1, 0, true);
    hud.UpdateTargetKillsCount(1, 2);
    hud.UpdateCivilianKillsCount(1);
    hud.UpdatePoliceThreatStatus(1, 3);
    hud.SetShootBtnStatus(true);
    hud.SetCallerStatus(true);
    hud.ResetMissionUI();
    // Uses the overload that takes the kind directly, and picks the car kind so that the null
    // entry is also shown, not just hidden.
    hud.UpdateMissionMainUI(LevelType::Vehicle_Steeling_Roaming);
    world.step();
    // The kill is logged although no counter is wired, which also shows that the calls above ran.
    EXPECT_TRUE(world.logged("Killed: 1"));
}

}  // namespace
