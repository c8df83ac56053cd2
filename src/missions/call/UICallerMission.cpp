/*
 * Runs the call dialogue. Activation wires both buttons, clears the reply and starts one named
 * typing sequence, which picks a line from each list and types the caller's line to its end before
 * the reply. Both buttons lead to the same close. As the dialogue can be activated many times,
 * activation replaces the button actions and stops the earlier sequence before starting a new one.
 */
#include "missions/call/UICallerMission.h"

#include "missions/call/Letters.h"
#include "missions/call/ScreenWidgets.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"

namespace {
constexpr const char* kTyping = "TypeCall";
constexpr float kLetterWait = 0.0001f;  // shorter than any frame: one letter a frame
}  // namespace

void UICallerMission::describe(vb::TypeInfo<UICallerMission>& t) {
    t.field("callerMessages", &UICallerMission::callerMessages)
        .field("playerMessages", &UICallerMission::playerMessages)
        .field("callerMsg", &UICallerMission::callerMsg)
        .field("playerMsg", &UICallerMission::playerMsg)
        .field("yesBtn", &UICallerMission::yesBtn)
        .field("noBtn", &UICallerMission::noBtn)
        .method("OnYesPress", &UICallerMission::OnYesPress)
        .method("OnNoPress", &UICallerMission::OnNoPress);
}

void UICallerMission::onActivate() {
    missionui::replaceClickAction(yesBtn, *this, &UICallerMission::OnYesPress);
    missionui::replaceClickAction(noBtn, *this, &UICallerMission::OnNoPress);
    // Cleared here because the sequence reaches this text only after the caller's line is done;
    // until then the last call's reply would still stand.
    missionui::setText(playerMsg, "");
    // Without this, a reopened dialogue could have two sequences adding letters to the same texts.
    stop(kTyping);
    start(kTyping, TypeCall());
}

void UICallerMission::OnYesPress() {
    closeDialogue();
}
void UICallerMission::OnNoPress() {
    closeDialogue();
}

void UICallerMission::closeDialogue() {
    if (vb::Entity* parent = entity().parent()) parent->setActive(false);
    // The dialogue's own flag is cleared as well, so that showing the parent again does not bring
    // the dialogue back with it.
    entity().setActive(false);
}

const std::string* UICallerMission::pickLine(const std::vector<std::string>& lines,
                                             const char* listName) const {
    if (lines.empty()) {
        vb::log("UICallerMission on \"" + entity().name() + "\": " + listName + " is empty, nothing to type");
        return nullptr;
    }
    // Relies on range() leaving out its upper bound: three lines give an index from 0 to 2. The
    // pointer leads into the list itself, so the list must not change while it is in use.
    return &lines[static_cast<size_t>(vb::Random::shared().range(0, static_cast<int>(lines.size())))];
}

vb::Sequence UICallerMission::TypeCall() {
    // An empty list skips only its own line; the reply is still typed when there is no caller
    // line.
    if (const std::string* caller = pickLine(callerMessages, "callerMessages"))
        co_await TypeInto(callerMsg, *caller);
    if (const std::string* reply = pickLine(playerMessages, "playerMessages"))
        co_await TypeInto(playerMsg, *reply);
}

// The line is taken by value because the coroutine keeps its parameters across the waits, so a
// change to the lists cannot cut the typing short.
vb::Sequence UICallerMission::TypeInto(vb::Ref<vb::Text> target, std::string line) {
    missionui::setText(target, "");
    for (std::string_view letter : missionui::letters(line)) {
        co_await vb::seconds(kLetterWait);
        // The text is looked up again after each wait, since it may have gone in the meantime; the
        // letter is then dropped.
        if (vb::Text* text = target.get()) text->text += letter;
    }
}
