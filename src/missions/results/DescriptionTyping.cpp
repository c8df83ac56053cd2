/*
 * Types a text into a label as a sequence, one letter at the end of each frame.
 */
#include "missions/results/DescriptionTyping.h"

#include "missions/call/Letters.h"
#include "missions/call/ScreenWidgets.h"

namespace missionui {

// The text is taken by value so that the sequence keeps its own copy across the waits.
vb::Sequence typeDescription(vb::Ref<vb::Text> target, std::string text, std::function<void()> done) {
    setText(target, "");
    for (std::string_view letter : letters(text)) {
        if (vb::Text* t = target.get()) t->text += letter;
        co_await vb::endOfFrame();
    }
    if (done) done();
}

}  // namespace missionui
