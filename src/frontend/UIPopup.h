#pragma once
#include <array>
// The shared popup: a title, a description and one or two buttons (or none, for a loading message). It
// scales in, or slides in from a screen edge, and scales out when dismissed; once closed its buttons are
// reset. Its parts are found by their child names: "Title", "Description", "Buttons" and, under
// "Buttons", "Button1" and "Button2" (each button's label is the text on its first child).
#include <string>

#include "frontend/UIElementAnimationController.h"
#include "frontend/UITypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class UIPopup : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIPopup>& t);

    bool visibility = true;
    bool isScaling = false;
    float targetScale = 0.0f;
    float currentScale = 0.0f;
    float currentVelocity = 0.0f;
    float timeToScale = 0.15f;
    vb::Ref<vb::CanvasGroup> canvasGroup;
    vb::Ref<vb::Text> title;
    vb::Ref<vb::Text> description;
    vb::Ref<vb::Entity> buttons;
    vb::Ref<vb::Button> button1;
    vb::Ref<vb::Button> button2;
    vb::Ref<vb::Text> button1Text;
    vb::Ref<vb::Text> button2Text;
    vb::Ref<UIElementAnimationController> uiCom;
    vb::Ref<vb::AudioSource> audioSource;

    void Show(UIPopupType type, const std::string& titleText, const std::string& descriptionText,
              const PopupButtonParams& buttonparams);
    void Show(PopupInEffects effect, UIPopupType type, const std::string& titleText,
              const std::string& descriptionText, const PopupButtonParams& buttonparams);
    void Dismiss();
    void ResetPopup();

    bool isVisible() const { return visibility; }
    void isVisible(bool v) { visibility = v; }

    void onCreate() override;
    void onFrame() override;

private:
    void PlaceButtons();
    std::array<vb::Vec2, 2> buttonHome_{};  // where the scene put the two buttons
    void Fill(UIPopupType type, const std::string& titleText, const std::string& descriptionText,
              const PopupButtonParams& buttonparams);
    void Bind(vb::Button* button, vb::Text* label, const PopupButtonParams& params, size_t index);
    void SetScaleAndOpacity(float value);
    float HorizontalScale() const;
    void PlaySound();
    vb::Entity* Part(vb::Entity* parent, const char* name) const;
};
