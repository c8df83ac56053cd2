// The HUD and mission screens as the gameplay scene places them: templates/gameplay_ui.json under a
// mission manager, wired through the instance's overrides.
#include <gtest/gtest.h>

#include <fstream>

#include "missions/call/PlayingText.h"
#include "missions/call/UICallerMission.h"
#include "missions/hud/MissionHudTypes.h"
#include "missions/hud/UIGamePlayManager.h"
#include "missions/manager/CustomGameManager.h"
#include "missions/manager/MissionManagerTypes.h"
#include "missions/results/UIPauseGame.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "shooter/ShooterTypes.h"

namespace {

// Returns the JSON of one button call on the manager; "Pause" gives a call to the method Pause of
// CustomGameManager on "#manager". The name is pasted in without escaping, so it must hold no
// quotes or backslashes.
std::string managerCall(const char* method) {
    return std::string(R"({"target": "#manager", "component": "CustomGameManager", "method": ")") + method +
           "\"}";
}

// Returns one override entry that sets a template button's click list. The calls are pasted
// between the brackets as they are, so several must already be joined by commas, as the pause
// button's two are.
std::string onClick(const char* id, const std::string& calls) {
    return std::string("\"") + id + R"(": {"Button": {"onClick": [)" + calls + "]}}";
}

// The references run both ways: the manager's fields point into the template through "#ui/...",
// and the overrides point the template's buttons back at "#manager". These are ids, while the
// tests look entities up by name, so the id "pauseButton" is clicked as "PauseButton". MissionCash
// is read by mission index from 0.
std::string sceneText() {
    return R"({"entities": [
  {"id": "player", "name": "Player", "tag": "Player"},
  {"id": "manager", "name": "GameManager", "components": [{"type": "CustomGameManager", "Player": "#player",
    "MissionCash": [500, 600, 300, 800, 900, 1000, 1200, 1500],
    "MissionHandlerPanel": "#ui/MissionPanel", "ShowHidePanel": "#ui/ShowHidePanel",
    "PausePanel": "#ui/PausePanel", "CongratulationScreen": "#ui/CongratulationScreen",
    "MissionFailedPanel": "#ui/MissionFailedPanel",
    "MissionReward": {"entity": "#ui/rewardText", "component": "Text"},
    "TotalCoins": {"entity": "#ui/cashText", "component": "Text"}}]},
  {"id": "ui", "template": "templates/gameplay_ui.json", "overrides": {)" +
           onClick("pauseButton", managerCall("Pause") +
                                      R"(, {"target": "#ui/PausePanel", "component": "UIPauseGame", )"
                                      R"("method": "LeaveThisMission"})") +
           ", " + onClick("acceptButton", managerCall("AcceptButton")) + ", " +
           onClick("declineButton", managerCall("Decline")) + ", " +
           onClick("pauseYes", managerCall("HOme")) + ", " + onClick("pauseNo", managerCall("Resume")) +
           ", " + onClick("continueButton", managerCall("NextMission")) + ", " +
           onClick("retryButton", managerCall("Restart")) + ", " +
           onClick("failedHomeButton", managerCall("HOme")) + "}}\n]}";
}

struct GameplayUi {
    vb::TestWorld world{{registerMissionManagerTypes, registerMissionHudTypes, registerShooterTypes}};

    // Writes the scene text to the test's data directory and loads it from there, with the mission
    // and 700 in cash stored beforehand so that the scene starts with them.
    bool load(int mission) {
        vb::PreferenceStore::current().setInt("CurrentMission", mission);
        vb::PreferenceStore::current().setInt("TotalCash", 700);
        auto file = world.dataDir() / "gameplay_ui_scene.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(file) << sceneText();
        return world.scenes().loadFileNow(file, "gameplay_ui_scene.json");
    }
    // "Panel" or "Panel/Widget": a widget found below its panel, as names repeat across panels.
    vb::Entity& find(const std::string& path) {
        size_t slash = path.find('/');
        std::string top = path.substr(0, slash);
        for (auto& e : world.engine().entities()) {
            if (e->name() != top) continue;
            if (slash == std::string::npos) return *e;
            // An entity with the right name but without the widget below it is passed over and the
            // search goes on, because another panel may carry the same name.
            if (vb::Entity* below = e->findDescendant(path.substr(slash + 1))) return *below;
        }
        // Throwing lets callers use the result as a reference, and a misspelt path fails the test
        // with the path in the message.
        throw std::runtime_error("no entity " + path);
    }
    template <class T>
    T& component(const std::string& name) {
        T* c = find(name).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + name);
        return *c;
    }
    void click(const std::string& name) { component<vb::Button>(name).click(); }
};

TEST(GameplayUiTemplate, LoadsWithEveryScreenWired) {
    GameplayUi ui;
    // A failed load prints the last log line; the empty check is needed because back() on an empty
    // log is undefined.
    ASSERT_TRUE(ui.load(2)) << (ui.world.log().empty() ? "" : ui.world.log().back());
    auto& hud = ui.component<UIGamePlayManager>("HUD");
    // A reference counts as true only when it leads to something, so one unwired field fails the
    // whole condition.
    EXPECT_TRUE(hud.CashTxt && hud.TimerTxt && hud._carRideTimeTxt && hud._bikeRideTimeTxt &&
                hud.GangsterKillCountTxt && hud.CiviliansKillCountTxt && hud.ShootBtn && hud.CallerPanel);
    EXPECT_TRUE(hud.PoliceThreat && hud.playerDeadUI && hud.MissionFailed && hud.MissionCompleted &&
                hud.MissionReceived);
    for (auto* group : {&hud.OnCiviliansKillsMissionUI, &hud.OnGangsterKillsMissionUI,
                        &hud.OnCarRidingMissionUI, &hud.OnBikeRidingMissionUI, &hud.OnBoxDelivery}) {
        // Asserted, not just expected, because the next line reads element 0.
        ASSERT_EQ(group->size(), 1u);
        EXPECT_TRUE((*group)[0]);
    }

    ui.world.step();
    EXPECT_EQ(hud.CashTxt->text, "$700");  // the manager's cash line is the HUD's
    // 3 of 3 is the full threat, so the filler should stand at 1.0 once it has had 1.1 seconds.
    hud.UpdatePoliceThreatStatus(3, 3);
    ui.world.run(1.1f);
    EXPECT_FLOAT_EQ(hud.PoliceThreat->ThreatLevelFiller->fillAmount(), 1.0f);
}

// Takes mission 2's offer from ringing to acceptance. The two closes differ in reach: Yes ends
// only the call and leaves the briefing open, while Accept closes the whole panel.
TEST(GameplayUiTemplate, TheOfferPanelRingsThenBriefsTheLiveMission) {
    GameplayUi ui;
    ASSERT_TRUE(ui.load(2));
    ui.world.step();
    vb::Entity& panel = ui.find("MissionPanel");
    EXPECT_FALSE(panel.activeSelf());
    panel.setActive(true);  // what the call point does when the player walks in
    ui.world.run(1.0f);

    auto& briefing = ui.component<PlayingText>("MissionPanel");
    EXPECT_EQ(briefing.i, 2);
    // Mission 2 is the third entry of MissionCash in the scene text: 500, 600, 300.
    EXPECT_EQ(ui.component<vb::Text>("MissionPanel/Reward").text, "$300");
    EXPECT_FALSE(ui.component<vb::Text>("MissionPanel/CallerMsg").text.empty());
    EXPECT_TRUE(ui.find("CallerPanel").activeInHierarchy());

    ui.click("CallDialogue/Yes");
    // The dialogue closes its parent along with itself. That parent must be the caller panel and
    // not the mission panel, or the offer would vanish with the call.
    EXPECT_FALSE(ui.find("CallerPanel").activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    ui.world.run(2.0f);
    // The briefing may still be typing, so it is compared with a beginning of the same length. An
    // empty text would pass that too, which is why the length is checked next.
    EXPECT_EQ(briefing.myText->text, briefing.message[2].substr(0, briefing.myText->text.size()));
    EXPECT_GT(briefing.myText->text.size(), 20u);

    ui.click("MissionPanel/Accept");  // the manager's accept closes the offer
    EXPECT_FALSE(panel.activeSelf());
}

TEST(GameplayUiTemplate, PauseOpensTheLeaveDialogueAndResumeRestoresTime) {
    GameplayUi ui;
    ASSERT_TRUE(ui.load(0));
    ui.world.step();
    // One press runs both calls of the override: Pause on the manager and LeaveThisMission on the
    // pause panel.
    ui.click("PauseButton");
    EXPECT_FLOAT_EQ(vb::Time::timeScale(), 0.0f);
    EXPECT_TRUE(ui.find("PausePanel").activeSelf());
    EXPECT_EQ(ui.component<vb::Text>("PausePanel/Title").text, "Pause");

    auto& slider = ui.component<vb::Slider>("SensSlider");
    // Moving the slider must reach both the label and the stored preference. The label is expected
    // with its trailing "f".
    slider.value(1.5f);
    EXPECT_EQ(ui.component<vb::Text>("SensitivityValue").text, "1.5f");
    EXPECT_FLOAT_EQ(vb::PreferenceStore::current().getFloat("MouseSensitivity"), 1.5f);

    ui.click("PausePanel/No");  // "Resume"
    EXPECT_FALSE(ui.find("PausePanel").activeSelf());
    EXPECT_FLOAT_EQ(vb::Time::timeScale(), 1.0f);
}

TEST(GameplayUiTemplate, EveryWidgetFitsALandscapePhoneScreen) {
    GameplayUi ui;
    ASSERT_TRUE(ui.load(0));
    // Everything is switched on so that screens hidden at the start are measured too.
    for (auto& e : ui.world.engine().entities()) e->setActive(true);
    // 1280 by 720 is 16:9; the other two are both 20:9, which tests one shape at two sizes.
    for (vb::Vec2 screen : {vb::Vec2(1280, 720), vb::Vec2(1600, 720), vb::Vec2(2400, 1080)}) {
        vb::UiSystem::current().setScreenSize(screen);
        for (vb::Graphic* g : ui.world.engine().findAll<vb::Graphic>()) {
            for (vb::Vec2 corner : g->screenCorners()) {
                // Half a unit of slack on each side allows for rounding in the layout.
                EXPECT_GE(corner.x, -0.5f) << g->entity().name() << " at " << screen.x;
                EXPECT_GE(corner.y, -0.5f) << g->entity().name() << " at " << screen.x;
                EXPECT_LE(corner.x, screen.x + 0.5f) << g->entity().name() << " at " << screen.x;
                EXPECT_LE(corner.y, screen.y + 0.5f) << g->entity().name() << " at " << screen.x;
            }
        }
    }
}

}  // namespace
