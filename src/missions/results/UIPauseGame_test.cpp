/*
 * Checks the pause card's dialogue, its hold on game time and its sensitivity text. Where closing
 * is tested, the time scale is first set to zero, as a pause would leave it, so that a scale of 1
 * afterwards must come from the card. The sensitivity test compares the shown text, the field and
 * the stored preference for each value.
 */
#include "missions/results/UIPauseGame.h"

#include <gtest/gtest.h>

#include "missions/results/MissionResultTypes.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace {

// A pause card with both buttons, their labels, the texts and the slider.
struct Pause {
    vb::TestWorld world{{registerMissionResultTypes}};
    UIPauseGame* card = nullptr;
    vb::Text* yesLabel = nullptr;
    vb::Text* noLabel = nullptr;
    vb::Text* title = nullptr;
    vb::Text* description = nullptr;
    vb::Text* sens = nullptr;
    vb::Button* yes = nullptr;
    vb::Button* no = nullptr;
    vb::Slider* slider = nullptr;

    Pause() {
        vb::Entity& e = world.create("PausePanel");
        yes = &world.create("Yes", &e).addComponent<vb::Button>();
        // The label is the button's first child, which is where the card looks for the text to
        // change.
        yesLabel = &world.create("Label", &yes->entity()).addComponent<vb::Text>();
        no = &world.create("No", &e).addComponent<vb::Button>();
        noLabel = &world.create("Label", &no->entity()).addComponent<vb::Text>();
        title = &world.create("Title", &e).addComponent<vb::Text>();
        description = &world.create("Description", &e).addComponent<vb::Text>();
        sens = &world.create("Sens", &e).addComponent<vb::Text>();
        slider = &world.create("SensSlider", &e).addComponent<vb::Slider>();
        card = &e.addComponent<UIPauseGame>();
        card->YesBtn = yes;
        card->NoBtn = no;
        card->TitleTxt = title;
        card->DescriptionTxt = description;
        card->SensTxt = sens;
        card->SensSlider = slider;
    }
};

TEST(UIPauseGame, TheLeaveDialogueOffersHomeAndResumeAndBothCloseTheCard) {
    // True presses the Yes button, labelled "Home", and false the No button, labelled "Resume";
    // each gets a fresh card.
    for (bool home : {true, false}) {
        Pause p;
        p.card->LeaveThisMission();
        p.card->LeaveThisMission();  // replaced, not doubled
        EXPECT_EQ(p.yesLabel->text, "Home");
        EXPECT_EQ(p.noLabel->text, "Resume");
        EXPECT_EQ(p.title->text, "Pause");
        EXPECT_EQ(p.description->text, "Do you resume the Game?");
        vb::Time::setTimeScale(0.0f);
        (home ? p.yes : p.no)->click();
        EXPECT_FALSE(p.card->entity().activeSelf());
        EXPECT_FLOAT_EQ(vb::Time::timeScale(), 1.0f);  // closing resumes time
    }
}

TEST(UIPauseGame, EveryWayOfClosingResumesTime) {
    Pause p;
    // The same card is reopened and time stopped again for each method, so one close cannot stand
    // in for the next.
    for (auto close : {&UIPauseGame::ClosePanel, &UIPauseGame::GoToMainMenu}) {
        p.card->entity().setActive(true);
        vb::Time::setTimeScale(0.0f);
        (p.card->*close)();
        EXPECT_FLOAT_EQ(vb::Time::timeScale(), 1.0f);
    }
    p.card->entity().setActive(true);
    vb::Time::setTimeScale(0.0f);
    // No method of the card is called here, which shows that the resuming hangs on deactivation
    // itself.
    p.card->entity().setActive(false);  // hidden by the scene
    EXPECT_FLOAT_EQ(vb::Time::timeScale(), 1.0f);
}

TEST(UIPauseGame, SensitivityIsShownWithOneDecimalAndStored) {
    Pause p;
    // 0.25 and -1.25 are halves and round away from zero, to 0.3 and -1.3. -0.04 and 0.04 both
    // read "0.0f", without a minus sign.
    const std::pair<float, const char*> cases[] = {{1.5f, "1.5f"},   {0.25f, "0.3f"},   {2.0f, "2.0f"},
                                                   {-0.04f, "0.0f"}, {-1.25f, "-1.3f"}, {0.04f, "0.0f"}};
    for (auto [value, shown] : cases) {
        p.card->UpdateSensTxt(value);
        EXPECT_EQ(p.sens->text, shown) << value;
        EXPECT_FLOAT_EQ(p.card->SensValue, value);
        // The preference keeps the exact value, so 0.25 is stored although "0.3f" is shown.
        EXPECT_FLOAT_EQ(vb::PreferenceStore::current().getFloat("MouseSensitivity"), value);
    }
}

}  // namespace
