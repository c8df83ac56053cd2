/*
 * Runs the pause card: LeaveThisMission sets up the dialogue, and UpdateSensTxt shows, keeps and
 * stores the look sensitivity. Both closing methods merely hide the card; time is resumed in
 * onDeactivate, so hiding it from elsewhere has the same effect.
 */
#include "missions/results/UIPauseGame.h"

#include <cmath>
#include <cstdio>

#include "missions/call/ScreenWidgets.h"
#include "platform/core/TypeInfo.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {

constexpr const char* kMouseSensitivityKey = PrefKeys::MouseSensitivity;

// Writes to the button's first child, and does nothing if the button, the child or its text is
// missing.
void setLabel(const vb::Ref<vb::Button>& button, const char* label) {
    vb::Button* b = button.get();
    if (!b || b->entity().children().empty()) return;
    if (auto* text = b->entity().children().front()->getComponent<vb::Text>()) text->text = label;
}

// One decimal, halves rounded away from zero, then the letter f: 1.5 reads "1.5f".
std::string sensitivityText(float value) {
    // Rounding here settles the halves before printing: 0.25 becomes 2.5 tenths, then 3, and reads
    // "0.3f". -0.04 rounds to minus zero, which would otherwise print with its sign.
    double tenths = std::round(static_cast<double>(value) * 10.0) / 10.0 + 0.0;  // + 0.0 drops a minus zero
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1ff", tenths);
    return buffer;
}

}  // namespace

void UIPauseGame::describe(vb::TypeInfo<UIPauseGame>& t) {
    t.field("YesBtn", &UIPauseGame::YesBtn)
        .field("NoBtn", &UIPauseGame::NoBtn)
        .field("TitleTxt", &UIPauseGame::TitleTxt)
        .field("DescriptionTxt", &UIPauseGame::DescriptionTxt)
        .field("SensTxt", &UIPauseGame::SensTxt)
        .field("SensSlider", &UIPauseGame::SensSlider)
        .field("SensValue", &UIPauseGame::SensValue)
        .method("LeaveThisMission", &UIPauseGame::LeaveThisMission)
        .method("GoToMainMenu", &UIPauseGame::GoToMainMenu)
        .method("ClosePanel", &UIPauseGame::ClosePanel)
        .method("UpdateSensTxt", &UIPauseGame::UpdateSensTxt);
}

void UIPauseGame::LeaveThisMission() {
    // Actions are replaced, not added, so opening the dialogue repeatedly leaves one action on
    // each button.
    missionui::replaceClickAction(YesBtn, *this, &UIPauseGame::ClosePanel);
    missionui::replaceClickAction(NoBtn, *this, &UIPauseGame::ClosePanel);
    setLabel(YesBtn, "Home");
    setLabel(NoBtn, "Resume");
    missionui::setText(TitleTxt, "Pause");
    missionui::setText(DescriptionTxt, "Do you resume the Game?");
}

void UIPauseGame::GoToMainMenu() {
    entity().setActive(false);
}
void UIPauseGame::ClosePanel() {
    entity().setActive(false);
}

void UIPauseGame::UpdateSensTxt(float Value) {
    missionui::setText(SensTxt, sensitivityText(Value));
    SensValue = Value;
    // The value is stored as given; the rounding affects the shown text alone.
    vb::PreferenceStore::current().setFloat(kMouseSensitivityKey, Value);
}

void UIPauseGame::onDeactivate() {
    vb::Time::setTimeScale(1.0f);
}
