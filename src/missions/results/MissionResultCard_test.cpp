/*
 * Runs the same tests on the completed and the failed card, which share their layout and typing.
 * Each test fills a card through SetScreenAttributes and steps the world frame by frame, comparing
 * the description with the number of letters due. The first letter appears during the call itself,
 * so after n frames n + 1 letters are shown, up to the full length.
 */
#include "missions/results/MissionResultCard.h"

#include <gtest/gtest.h>

#include "missions/results/MissionResultTypes.h"
#include "missions/results/UICompletedMission.h"
#include "missions/results/UIFailedMission.h"
#include "platform/testing/TestWorld.h"

namespace {

const std::string kThirty = "You brought the car in one go.";  // 30 characters

// A card of the given type with its three texts and its button, activated once the references are
// set.
template <class Card>
struct Screen {
    vb::TestWorld world{{registerMissionResultTypes}};
    Card* card = nullptr;
    vb::Text* objective = nullptr;
    vb::Text* description = nullptr;
    vb::Text* figure = nullptr;
    vb::Button* accept = nullptr;

    Screen() {
        vb::Entity& e = world.create("ResultCard");
        e.setActive(false);
        objective = &world.create("Objective", &e).addComponent<vb::Text>();
        description = &world.create("Description", &e).addComponent<vb::Text>();
        figure = &world.create("Figure", &e).addComponent<vb::Text>();
        accept = &world.create("Accept", &e).addComponent<vb::Button>();
        card = &e.addComponent<Card>();
        card->objTxt = objective;
        card->descriptionTxt = description;
        card->rewardTxt = figure;
        card->AcceptBtn = accept;
        e.setActive(true);
    }
};

template <class Card>
class ResultCards : public ::testing::Test {};
using CardTypes = ::testing::Types<UICompletedMission, UIFailedMission>;
TYPED_TEST_SUITE(ResultCards, CardTypes);

TYPED_TEST(ResultCards, TypeTheDescriptionACharacterAFrameThenOfferTheButton) {
    Screen<TypeParam> s;
    s.card->SetScreenAttributes("Car run", kThirty, 300);
    EXPECT_EQ(s.objective->text, "Car run");
    EXPECT_EQ(s.figure->text, "300");
    EXPECT_EQ(s.card->reward, 300);
    EXPECT_EQ(s.card->des, kThirty);
    EXPECT_EQ(s.description->text, "Y");
    EXPECT_FALSE(s.accept->entity().activeSelf());

    // One letter came with the call and 29 follow, which completes the 30. The typing still waits
    // out the last letter's frame, so the button comes one frame later.
    s.world.step(29);
    EXPECT_EQ(s.description->text, kThirty);
    EXPECT_FALSE(s.accept->entity().activeSelf());
    s.world.step();
    EXPECT_TRUE(s.accept->entity().activeSelf());  // 30 frames after the call
}

TYPED_TEST(ResultCards, SettingAgainWhileTypingStartsFromTheFirstCharacter) {
    Screen<TypeParam> s;
    s.card->SetScreenAttributes("a", kThirty, 1);
    s.world.step(10);
    s.card->SetScreenAttributes("b", "Again", 2);
    EXPECT_EQ(s.description->text, "A");
    // "Again" has five letters: one from the call and four from these frames.
    s.world.step(4);
    EXPECT_EQ(s.description->text, "Again");
    // Long enough for the first description to have finished, had it still been running.
    s.world.step(30);
    EXPECT_EQ(s.description->text, "Again");  // the first description never comes back
    EXPECT_TRUE(s.accept->entity().activeSelf());
}

TYPED_TEST(ResultCards, AcceptClosesTheCardAndStopsTheTyping) {
    Screen<TypeParam> s;
    s.card->SetScreenAttributes("a", kThirty, 1);
    s.world.step(3);
    // The button is still held back at this point, so it is shown by hand to accept in the middle
    // of the typing.
    s.accept->entity().setActive(true);
    s.accept->click();
    EXPECT_FALSE(s.card->entity().activeSelf());
    EXPECT_FALSE(s.card->isTyping());
    s.world.step(3);
    // One letter from the call and three from the first frames; the three frames after closing add
    // nothing.
    EXPECT_EQ(s.description->text, kThirty.substr(0, 4));
}

}  // namespace
