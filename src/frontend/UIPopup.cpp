/*
 * Drives one popup panel that is reused for each request. Start-up finds its parts by name and
 * remembers where the buttons stand. Showing it clears the previous request, fills in texts and
 * actions, then either grows the panel in place over several frames or puts it at full size and
 * slides it in from a screen edge. Dismissing shrinks it in onFrame, and once it has vanished the
 * buttons are reset. Opacity follows scale throughout, and touches are accepted only between a
 * show and a dismissal.
 */
#include "frontend/UIPopup.h"

#include "frontend/Approach.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void UIPopup::describe(vb::TypeInfo<UIPopup>& t) {
    t.field("visibility", &UIPopup::visibility)
        .field("timeToScale", &UIPopup::timeToScale)
        .method("Dismiss", &UIPopup::Dismiss)
        .method("ResetPopup", &UIPopup::ResetPopup);
}

// Also logs when the parent itself is missing, so a panel without "Buttons" gives three lines: one
// for the group and one for each button.
vb::Entity* UIPopup::Part(vb::Entity* parent, const char* name) const {
    vb::Entity* part = parent ? parent->findChild(name) : nullptr;
    if (!part) vb::log("UIPopup on \"" + entity().name() + "\" has no part named \"" + name + "\"");
    return part;
}

namespace {
// The label is taken from the button's first child only; a button without children, or with
// something else in first place, has no label and its text is left alone.
vb::Text* labelOf(vb::Entity* button) {
    if (!button || button->children().empty()) return nullptr;
    return button->children().front()->getComponent<vb::Text>();
}
}  // namespace

void UIPopup::onCreate() {
    canvasGroup = getComponent<vb::CanvasGroup>();
    vb::Entity& self = entity();
    if (vb::Entity* e = Part(&self, "Title")) title = e->getComponent<vb::Text>();
    if (vb::Entity* e = Part(&self, "Description")) description = e->getComponent<vb::Text>();
    buttons = Part(&self, "Buttons");
    vb::Entity* first = Part(buttons.get(), "Button1");
    vb::Entity* second = Part(buttons.get(), "Button2");
    if (first) button1 = first->getComponent<vb::Button>();
    if (second) button2 = second->getComponent<vb::Button>();
    button1Text = labelOf(first);
    button2Text = labelOf(second);
    uiCom = getComponent<UIElementAnimationController>();
    audioSource = getComponent<vb::AudioSource>();
    // The places are read once, before PlaceButtons can move the first button, because the centred
    // position is worked out from these originals.
    for (int i = 0; i < 2; ++i)
        if (vb::Button* b = (i == 0 ? button1 : button2).get())
            if (auto* rect = b->getComponent<vb::RectTransform>()) buttonHome_[i] = rect->anchoredPosition();
}

// A button shown alone stands in the middle of the pair's places, not in the first one's.
void UIPopup::PlaceButtons() {
    vb::Button* first = button1.get();
    vb::Button* second = button2.get();
    auto* rect = first ? first->getComponent<vb::RectTransform>() : nullptr;
    if (!rect) return;
    bool alone = !second || !second->entity().activeSelf();
    // Homes at x = -100 and x = 100 put a lone button at 0. The other branch matters as well: it
    // brings the first button back after an earlier one-button popup centred it.
    rect->anchoredPosition(alone ? (buttonHome_[0] + buttonHome_[1]) * 0.5f : buttonHome_[0]);
}

// Undoes what the last request did to the buttons. Without removing the listeners, a reused button
// would run the old popup's action along with the new one.
void UIPopup::ResetPopup() {
    if (vb::Entity* e = buttons.get()) e->setActive(true);
    for (vb::Button* b : {button1.get(), button2.get()}) {
        if (!b) continue;
        b->entity().setActive(true);
        b->onClick.removeAllListeners();
    }
}

void UIPopup::Bind(vb::Button* button, vb::Text* label, const PopupButtonParams& params, size_t index) {
    if (index >= params.size()) {
        // A request with too few buttons leaves that button out rather than showing a dead one.
        vb::log("UIPopup: no label and action given for button " + std::to_string(index + 1) +
                "; it is hidden");
        if (button) button->entity().setActive(false);
        return;
    }
    if (label) label->text = params[index].label;
    if (button) {
        // Copied into the listener, since the caller's parameter list may be gone by the time of
        // the click. An empty action is allowed and makes the click do nothing.
        std::function<void()> action = params[index].action;
        button->onClick.addListener([action] {
            if (action) action();
        });
    }
}

void UIPopup::Fill(UIPopupType type, const std::string& titleText, const std::string& descriptionText,
                   const PopupButtonParams& buttonparams) {
    if (vb::Text* t = title.get()) t->text = titleText;
    if (vb::Text* d = description.get()) d->text = descriptionText;
    switch (type) {
        case UIPopupType::OneButtonPopup:
            Bind(button1.get(), button1Text.get(), buttonparams, 0);
            if (vb::Button* b = button2.get()) b->entity().setActive(false);
            break;
        case UIPopupType::TwoButtonPopup:
            Bind(button1.get(), button1Text.get(), buttonparams, 0);
            Bind(button2.get(), button2Text.get(), buttonparams, 1);
            break;
        case UIPopupType::LoadingPopup:
            // Hides the whole group, which takes both buttons with it; ResetPopup turns it on
            // again for the next request.
            if (vb::Entity* e = buttons.get()) e->setActive(false);
            break;
    }
    // Comes last because the placement depends on whether the second button was left active above.
    PlaceButtons();
}

void UIPopup::Show(UIPopupType type, const std::string& titleText, const std::string& descriptionText,
                   const PopupButtonParams& buttonparams) {
    ResetPopup();
    Fill(type, titleText, descriptionText, buttonparams);
    // An open popup takes touches; after a dismissal it would otherwise show buttons nobody can press.
    if (vb::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
    targetScale = 1.0f;
    // The growth itself happens in onFrame and starts from the present scale, so a popup caught
    // while shrinking turns round from the size it has.
    isScaling = true;
    PlaySound();
}

void UIPopup::Show(PopupInEffects effect, UIPopupType type, const std::string& titleText,
                   const std::string& descriptionText, const PopupButtonParams& buttonparams) {
    ResetPopup();
    vb::RectTransform* rect = getComponent<vb::RectTransform>();
    vb::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    // Without a canvas the size is zero and the slide starts at its origin. On a 1280 by 720
    // canvas the starts are x = -1280 for Left, x = 1280 for Right, y = 720 for Top and y = -720
    // for Bottom.
    vb::Vec2 size = canvas ? canvas->size() : vb::Vec2(0.0f);
    if (UIElementAnimationController* slide = uiCom.get()) {
        switch (effect) {
            case PopupInEffects::Left:
                slide->SetStartPos({-size.x, 0.0f, 0.0f});
                vb::log(std::to_string(rect ? rect->anchoredPosition().x : 0.0f));
                break;
            case PopupInEffects::Right:
                slide->SetStartPos({size.x, 0.0f, 0.0f});
                break;
            case PopupInEffects::Top:
                slide->SetStartPos({0.0f, size.y, 0.0f});
                break;
            case PopupInEffects::Bottom:
                slide->SetStartPos({0.0f, -size.y, 0.0f});
                break;
        }
    }
    if (vb::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
    Fill(type, titleText, descriptionText, buttonparams);
    // A dismissal still shrinking would otherwise carry on and close the popup that is sliding in.
    isScaling = false;
    targetScale = 1.0f;
    // Turned on only now that the start position is set; Dismiss turns it off again.
    if (UIElementAnimationController* slide = uiCom.get()) slide->enabled(true);
    // Full size at once, because here the slide is the entrance and the growing of the other Show
    // is not used.
    SetScaleAndOpacity(1.0f);
    PlaySound();
}

void UIPopup::Dismiss() {
    // Stopped first, so that a slide still under way does not go on moving the panel while it
    // shrinks.
    if (UIElementAnimationController* slide = uiCom.get()) slide->enabled(false);
    targetScale = 0.0f;
    isScaling = true;
    // Touches end here and not when the shrinking ends, so a button cannot be pressed a second
    // time on the way out.
    if (vb::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
}

float UIPopup::HorizontalScale() const {
    // One axis is enough, since SetScaleAndOpacity gives all three the same value.
    return transform().localScale().x;
}

void UIPopup::SetScaleAndOpacity(float value) {
    // One number sets both, so at 0.5 the panel has half its size and half its opacity.
    transform().localScale(vb::Vec3(value));
    if (vb::CanvasGroup* group = canvasGroup.get()) group->alpha = value;
}

void UIPopup::PlaySound() {
    if (vb::AudioSource* sound = audioSource.get()) sound->play();
}

void UIPopup::onFrame() {
    if (!isScaling) return;
    // Starts from the scale the panel really has, with the speed carried from frame to frame in
    // currentVelocity.
    currentScale = frontend::smoothStep(HorizontalScale(), targetScale, currentVelocity, timeToScale);
    SetScaleAndOpacity(currentScale);
    if (!frontend::approximatelyEqual(HorizontalScale(), targetScale)) return;
    // The smoothing only comes close to its goal, so the last step sets it exactly and the scaling
    // can stop.
    SetScaleAndOpacity(targetScale);
    isScaling = false;
    // The buttons are cleared only after the panel has vanished. Dismiss can be reached from a
    // button's own click action, and removing listeners there would do it while they are being
    // called.
    if (targetScale == 0.0f) ResetPopup();
}
