/*
 * Checks both typewriters in a simulated world, by running game time and comparing the typed text
 * with the number of letter pauses that have passed. The Briefing fixture sets up a manager with a
 * live mission and a closed panel, and opening the panel starts the typing. The last test uses the
 * plain typewriter alone, which needs no manager.
 */
#include "missions/call/PlayingText.h"

#include <gtest/gtest.h>

#include "missions/call/MissionCallTypes.h"
#include "missions/call/playingTextUpdated.h"
#include "missions/manager/CustomGameManager.h"
#include "missions/manager/MissionManagerTypes.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace {

const std::string kForty = "Steal the red car and bring it to docks.";  // 40 letters

struct Briefing {
    vb::TestWorld world{{registerMissionManagerTypes, registerMissionCallTypes}};
    vb::Text* text = nullptr;
    vb::Text* reward = nullptr;
    PlayingText* briefing = nullptr;

    // A manager for the live mission and a closed briefing panel, as the gameplay scene holds them.
    explicit Briefing(int mission) {
        // Stored before the manager is activated, since the mission number the briefing reads
        // follows from this preference.
        vb::PreferenceStore::current().setInt("CurrentMission", mission);
        vb::Entity& managerEntity = world.create("Manager");
        managerEntity.setActive(false);
        auto& manager = managerEntity.addComponent<CustomGameManager>();
        // Rewards are looked up by mission number, so mission 2 pays 500, the figure the tests
        // expect.
        manager.MissionCash = {100, 200, 500, 300, 0, 0, 0, 0};
        managerEntity.setActive(true);

        vb::Entity& panel = world.create("MissionPanel");
        // Closed while it is filled: activation starts the typing, which needs the messages and
        // the label already set.
        panel.setActive(false);
        text = &world.create("Briefing", &panel).addComponent<vb::Text>();
        reward = &world.create("Reward", &panel).addComponent<vb::Text>();
        briefing = &panel.addComponent<PlayingText>();
        briefing->message = {"zero", "one", kForty, "three", "four", "five", "six", "seven"};
        briefing->myText = text;
        briefing->rewardText = reward;
        briefing->letterPause = 0.5f;  // the panel sets its own pace
    }
    vb::Entity& panel() { return briefing->entity(); }
};

TEST(PlayingText, TypesTheLiveBriefingOneLetterATenthAndShowsItsReward) {
    Briefing b(2);
    b.panel().setActive(true);
    EXPECT_FLOAT_EQ(b.briefing->letterPause, 0.1f);
    EXPECT_EQ(b.briefing->i, 2);
    EXPECT_TRUE(b.world.logged("TypeText Called"));

    b.world.run(0.1f);
    EXPECT_EQ(b.briefing->currentWord, "S");
    EXPECT_EQ(b.reward->text, "$500");

    // At 0.1 s a letter, 3.9 s give 39 of the 40 letters.
    b.world.run(3.8f);  // 3.9 s: one letter still to come
    EXPECT_EQ(b.briefing->currentWord, kForty.substr(0, 39));
    b.world.run(0.1f);
    EXPECT_EQ(b.briefing->currentWord, kForty);
    EXPECT_TRUE(b.briefing->isTyping());  // the frame after the last letter ends it
    b.world.step();
    EXPECT_FALSE(b.briefing->isTyping());
    EXPECT_EQ(b.text->text, kForty);
}

TEST(PlayingText, ShownAgainTypesFromTheFirstLetter) {
    Briefing b(2);
    b.panel().setActive(true);
    b.world.run(2.0f);
    // Two seconds at a tenth each, well short of the full 40, so the panel closes in the middle of
    // the typing.
    EXPECT_EQ(b.briefing->currentWord.size(), 20u);

    b.panel().setActive(false);  // the player left the call point
    b.world.run(1.0f);
    b.panel().setActive(true);
    // Opening clears the old 20 letters at once, before a frame has run.
    EXPECT_EQ(b.briefing->currentWord, "");
    b.world.run(0.3f);
    EXPECT_EQ(b.briefing->currentWord, "Ste");
    // The label is a copy made in onFrame, so one more frame makes sure it has caught up with
    // currentWord.
    b.world.step();
    EXPECT_EQ(b.text->text, "Ste");
}

TEST(PlayingText, MissionWithoutABriefingTypesNothingAndSaysSo) {
    Briefing b(2);
    // Leaves indices 0 and 1, so the live mission 2 is the first index out of range. The reward
    // below still shows, as it does not depend on the message.
    b.briefing->message.resize(2);
    b.panel().setActive(true);
    b.world.run(0.5f);
    EXPECT_EQ(b.text->text, "");
    EXPECT_TRUE(
        b.world.logged("PlayingText on \"MissionPanel\": no message for index 2 (message has 2 entries)"));
    EXPECT_EQ(b.reward->text, "$500");
}

TEST(playingTextUpdated, TypesItsFirstMessageOnceAtItsOwnPace) {
    vb::TestWorld world({registerMissionCallTypes});
    vb::Entity& e = world.create("Plain");
    e.setActive(false);
    auto& text = world.create("Label", &e).addComponent<vb::Text>();
    auto& typewriter = e.addComponent<playingTextUpdated>();
    typewriter.message = {"Hi£", "never typed"};  // a two-byte letter comes out whole
    typewriter.myText = &text;
    typewriter.letterPause = 0.25f;
    e.setActive(true);

    // Letters are due 0.25 s and 0.5 s after typing starts, so two are out by 0.55 s; the next run
    // reaches 0.8 s, past the third at 0.75 s.
    world.run(0.55f);  // typing starts with the first frame
    EXPECT_EQ(typewriter.currentWord, "Hi");
    world.run(0.25f);
    EXPECT_EQ(typewriter.currentWord, "Hi£");

    e.setActive(false);
    e.setActive(true);  // no first run again
    // Long enough to retype all three letters, so a restart would also have had time to finish; i
    // still being 0 shows that the second message was not taken.
    world.run(1.0f);
    EXPECT_EQ(text.text, "Hi£");
    EXPECT_EQ(typewriter.i, 0);
}

}  // namespace
