#pragma once
// The typewriter both briefing texts share: it types one of its messages letter by letter into
// currentWord, one letter per letterPause seconds of game time, and shows currentWord every frame.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class TypewriterText : public vb::Component {
public:
    static void describe(vb::TypeInfo<TypewriterText>& t);

    std::vector<std::string> message;
    vb::Ref<vb::Text> myText;
    float letterPause = 0.1f;

    std::string currentWord;
    int i = 0;

    void onFrame() override;
    bool isTyping() const;

protected:
    TypewriterText() = default;
    // Clears currentWord and types message[index] afresh; an index without a message types nothing.
    void typeMessage(int index);

private:
    vb::Sequence TypeText(std::string s);
};
