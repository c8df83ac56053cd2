#pragma once
// The pause card: the leave dialogue and the look-sensitivity slider. Closing the card in any way
// resumes the game's time (the mission manager's Pause stopped it).
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UIPauseGame : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIPauseGame>& t);

    vb::Ref<vb::Button> YesBtn;  // each button shows a text as its first child
    vb::Ref<vb::Button> NoBtn;
    vb::Ref<vb::Text> TitleTxt;
    vb::Ref<vb::Text> DescriptionTxt;
    vb::Ref<vb::Text> SensTxt;
    vb::Ref<vb::Slider> SensSlider;
    float SensValue = 1.0f;

    void LeaveThisMission();
    void GoToMainMenu();
    void ClosePanel();
    void UpdateSensTxt(float Value);

    void onDeactivate() override;
};
