/*
 * Drives the call dialogue by switching its entity on and off and stepping frames, since
 * activation is what starts the typing. Each Call holds an active panel with an inactive dialogue
 * under it, which leaves a test free to change lists and texts before it opens the dialogue. The
 * tests cover the order and pace of typing, the random choice, closing by either button, and an
 * empty list.
 */
#include "missions/call/UICallerMission.h"

#include <gtest/gtest.h>

#include <set>

#include "missions/call/MissionCallTypes.h"
#include "platform/testing/TestWorld.h"

namespace {

// A caller panel holding the dialogue, its two texts and its two buttons.
struct Call {
    vb::TestWorld world{{registerMissionCallTypes}};
    vb::Entity* panel = nullptr;
    UICallerMission* dialogue = nullptr;
    vb::Text* caller = nullptr;
    vb::Text* player = nullptr;
    vb::Button* yes = nullptr;
    vb::Button* no = nullptr;

    Call() {
        panel = &world.create("CallerPanel");
        vb::Entity& e = world.create("Dialogue", panel);
        e.setActive(false);
        caller = &world.create("CallerMsg", &e).addComponent<vb::Text>();
        player = &world.create("PlayerMsg", &e).addComponent<vb::Text>();
        yes = &world.create("Yes", &e).addComponent<vb::Button>();
        no = &world.create("No", &e).addComponent<vb::Button>();
        dialogue = &e.addComponent<UICallerMission>();
        // A single line in each list makes the random pick certain, so the tests can count on 10
        // letters from the caller and 6 in the reply.
        dialogue->callerMessages = {"Boss here."};
        dialogue->playerMessages = {"On it."};
        dialogue->callerMsg = caller;
        dialogue->playerMsg = player;
        dialogue->yesBtn = yes;
        dialogue->noBtn = no;
    }
};

TEST(UICallerMission, TypesTheCallerLineThenTheReplyOneLetterAFrame) {
    Call c;
    // Text from an earlier call must be gone right after activation, before any frame is stepped.
    c.player->text = "left over";
    c.dialogue->entity().setActive(true);
    EXPECT_EQ(c.player->text, "");
    EXPECT_EQ(c.caller->text, "");
    c.world.step(3);
    EXPECT_EQ(c.caller->text, "Bos");
    // 3 + 7 frames type the 10 letters of the caller's line. The reply's first letter needs one
    // frame more, so that text is still empty.
    c.world.step(7);
    EXPECT_EQ(c.caller->text, "Boss here.");
    EXPECT_EQ(c.player->text, "");
    c.world.step(6);
    EXPECT_EQ(c.player->text, "On it.");

    // Opened again, the call is typed afresh.
    c.dialogue->entity().setActive(false);
    c.dialogue->entity().setActive(true);
    c.world.step(2);
    EXPECT_EQ(c.caller->text, "Bo");
    EXPECT_EQ(c.player->text, "");
}

TEST(UICallerMission, PicksItsLinesAtRandomFromTheLists) {
    Call c;
    c.dialogue->callerMessages = {"A", "B", "C"};
    std::set<std::string> seen;
    // With even picks, the chance that a given line stays unseen for 40 rounds is (2/3)^40, about
    // one in eleven million.
    for (int round = 0; round < 40; ++round) {
        c.dialogue->entity().setActive(false);
        c.dialogue->entity().setActive(true);
        // One frame types the whole of a one-letter line, so the text is then exactly the line
        // picked.
        c.world.step();
        seen.insert(c.caller->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST(UICallerMission, YesAndNoCloseTheDialogueWithItsParent) {
    // Each button gets a fresh Call, as a press leaves both the panel and the dialogue closed.
    for (bool pressYes : {true, false}) {
        Call c;
        int staleCalls = 0;
        c.yes->onClick.addListener([&] { ++staleCalls; });  // an earlier code action is replaced
        c.dialogue->entity().setActive(true);
        c.dialogue->entity().setActive(false);
        c.panel->setActive(true);
        c.dialogue->entity().setActive(true);  // actions replaced, not piled up
        (pressYes ? c.yes : c.no)->click();
        EXPECT_EQ(staleCalls, 0);
        EXPECT_FALSE(c.panel->activeSelf()) << pressYes;
        EXPECT_FALSE(c.dialogue->entity().activeSelf()) << pressYes;
    }
}

TEST(UICallerMission, EmptyListsAreReportedNotTyped) {
    Call c;
    c.dialogue->callerMessages.clear();
    c.dialogue->entity().setActive(true);
    // The skipped caller line takes no frames, so 8 are enough for the 6 letters of the reply.
    c.world.step(8);
    EXPECT_TRUE(c.world.logged("UICallerMission on \"Dialogue\": callerMessages is empty, nothing to type"));
    EXPECT_EQ(c.player->text, "On it.");
}

}  // namespace
