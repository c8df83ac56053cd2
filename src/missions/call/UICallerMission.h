#pragma once
// The incoming call: types a caller line picked at random, then the player's reply, a letter a frame.
// Yes and no both close the dialogue together with its parent panel.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class UICallerMission : public vb::Component {
public:
    static void describe(vb::TypeInfo<UICallerMission>& t);

    std::vector<std::string> callerMessages;
    std::vector<std::string> playerMessages;
    vb::Ref<vb::Text> callerMsg;
    vb::Ref<vb::Text> playerMsg;
    vb::Ref<vb::Button> yesBtn;
    vb::Ref<vb::Button> noBtn;

    void OnYesPress();
    void OnNoPress();

    void onActivate() override;

private:
    void closeDialogue();
    const std::string* pickLine(const std::vector<std::string>& lines, const char* listName) const;
    vb::Sequence TypeCall();
    vb::Sequence TypeInto(vb::Ref<vb::Text> target, std::string line);
};
