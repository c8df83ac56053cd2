/*
 * Builds a mission card by hand in a test world and checks it from outside: what activation shows,
 * what each fill writes, and how the two buttons close the card. Each test makes its own Card,
 * whose constructor wires the component while its entity is inactive and activates it last, so
 * that activation finds the references in place. The button test adds a ClickProbe to see that a
 * call wired into the button survives beside the card's own action.
 */
#include "missions/call/UICallMission.h"

#include <gtest/gtest.h>

#include "missions/call/MissionCallTypes.h"
#include "platform/core/TypeInfo.h"
#include "platform/testing/TestWorld.h"

namespace {

// Counts the clicks wired to it in the scene.
class ClickProbe : public vb::Component {
public:
    // The method is registered by name because the button test looks it up as "Clicked" before
    // putting it in the button's call list.
    static void describe(vb::TypeInfo<ClickProbe>& t) { t.method("Clicked", &ClickProbe::Clicked); }
    int clicks = 0;
    void Clicked() { ++clicks; }
};

void registerProbe(vb::Registry& r) {
    r.add<ClickProbe>();
}

struct Card {
    vb::TestWorld world{{registerMissionCallTypes, registerProbe}};
    UICallMission* card = nullptr;
    vb::Entity* messageBox = nullptr;
    vb::Entity* body = nullptr;
    vb::Text* objective = nullptr;
    vb::Text* reward = nullptr;
    vb::Text* time = nullptr;
    vb::Button* accept = nullptr;
    vb::Button* decline = nullptr;

    Card() {
        vb::Entity& e = world.create("MissionCard");
        // Inactive while the children and references are set, so that onActivate runs at the
        // closing setActive(true) and not on half-wired fields.
        e.setActive(false);
        messageBox = &world.create("MessageBox", &e);
        // Hidden at first, so that finding it shown later proves that activation did it. The body
        // is left on for the opposite check.
        messageBox->setActive(false);
        body = &world.create("MissionBody", &e);
        objective = &world.create("Objective", body).addComponent<vb::Text>();
        reward = &world.create("Reward", body).addComponent<vb::Text>();
        time = &world.create("Time", body).addComponent<vb::Text>();
        accept = &world.create("Accept", body).addComponent<vb::Button>();
        // Decline hangs from the card itself, Accept from the body, so only Accept depends on the
        // body being shown.
        decline = &world.create("Decline", &e).addComponent<vb::Button>();
        card = &e.addComponent<UICallMission>();
        card->MessageBox = messageBox;
        card->MissionBody = body;
        card->ObjectiveTxt = objective;
        card->RewardTxt = reward;
        card->TimeTxt = time;
        card->AcceptBtn = accept;
        card->DeclineBtn = decline;
        e.setActive(true);
    }
};

TEST(UICallMission, ActivationShowsTheMessageBoxFirst) {
    Card c;
    EXPECT_TRUE(c.messageBox->activeSelf());
    EXPECT_FALSE(c.body->activeSelf());
}

TEST(UICallMission, EachFillWritesItsOwnClockAndObjective) {
    Card c;
    c.card->SetGangsterMissionAttributes("Kill 5 gangsters", 500, 3725, 5);
    // 3725 seconds are 3600 + 120 + 5: one hour, two minutes, five seconds.
    EXPECT_EQ(c.time->text, "01h 02m 05s");
    EXPECT_EQ(c.objective->text, "Kill 5 gangsters");
    EXPECT_EQ(c.reward->text, "500 $");
    EXPECT_FLOAT_EQ(c.card->missionTime, 3725);
    EXPECT_EQ(c.card->missionTarget, 5);

    c.card->SetUltimateKillingMissionAttributes("Spree", 40, 90);
    // 90 seconds are 1 minute 30. The three fills write different clock patterns: letters above,
    // colons with spaces here, and a trailing colon for the riding mission.
    EXPECT_EQ(c.time->text, "00: 01: 30");
    EXPECT_EQ(c.objective->text, "Spree");
    EXPECT_EQ(c.card->missionTarget, 5);  // only the kill mission sets a target

    c.card->SetRidingVehicleMissionAttributes("reach the pier", 75, 90, "Bike");
    EXPECT_EQ(c.time->text, "00: 01: 30:");
    // The riding type is put before the objective, joined by a colon and a space.
    EXPECT_EQ(c.objective->text, "Bike: reach the pier");
    EXPECT_EQ(c.reward->text, "75 $");
    EXPECT_FLOAT_EQ(c.card->missionTime, 90);
}

TEST(UICallMission, AcceptAndDeclineCloseTheCardAndKeepTheSceneWiring) {
    Card c;
    vb::Entity& probeEntity = c.world.create("Probe");
    auto& probe = probeEntity.addComponent<ClickProbe>();
    const vb::TypeDesc& probeType = c.world.engine().registry().of<ClickProbe>();
    // Put straight into the call list with its entity, type and method, so the card must replace
    // its own action without emptying this list.
    c.accept->onClick.calls.push_back({&probeEntity, &probeType, probeType.method("Clicked"), {}, false});

    c.card->SetGangsterMissionAttributes("x", 1, 1, 1);
    c.card->SetGangsterMissionAttributes("x", 1, 1, 1);  // the action is replaced, not added twice
    // Activation hides the body, and Accept sits in it, so the body is shown before the press.
    c.body->setActive(true);
    c.accept->click();
    EXPECT_FALSE(c.card->entity().activeSelf());
    EXPECT_EQ(probe.clicks, 1);

    // Accept has closed the card; it is opened again so that Decline has something to close.
    c.card->SetMissionScreenStatus(true);
    EXPECT_TRUE(c.card->entity().activeSelf());
    c.decline->click();
    EXPECT_FALSE(c.card->entity().activeSelf());
}

}  // namespace
