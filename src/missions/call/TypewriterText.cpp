/*
 * Types a chosen message into currentWord from a timed sequence, while onFrame copies currentWord
 * to the label. Derived classes start it through typeMessage, which replaces any typing still
 * under way.
 */
#include "missions/call/TypewriterText.h"

#include "missions/call/Letters.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace {
constexpr const char* kTyping = "TypeText";
}

void TypewriterText::describe(vb::TypeInfo<TypewriterText>& t) {
    t.field("message", &TypewriterText::message)
        .field("myText", &TypewriterText::myText)
        .field("letterPause", &TypewriterText::letterPause);
}

void TypewriterText::onFrame() {
    if (vb::Text* text = myText.get()) text->text = currentWord;
}

void TypewriterText::typeMessage(int index) {
    // Comes first so that an earlier sequence cannot add its letters to the new message.
    stop(kTyping);
    i = index;
    currentWord.clear();
    if (index < 0 || static_cast<size_t>(index) >= message.size()) {
        vb::log(type().name + " on \"" + entity().name() + "\": no message for index " +
                std::to_string(index) + " (message has " + std::to_string(message.size()) + " entries)");
        return;
    }
    start(kTyping, TypeText(message[static_cast<size_t>(index)]));
}

bool TypewriterText::isTyping() const {
    return engine().scheduler().running(*this, kTyping);
}

// Takes the text by value: the letters are views into s, which must live in the sequence across
// its pauses even if message changes meanwhile.
vb::Sequence TypewriterText::TypeText(std::string s) {
    vb::log("TypeText Called");
    for (std::string_view letter : missionui::letters(s)) {
        co_await vb::seconds(letterPause);
        currentWord += letter;
    }
    // Keeps isTyping true for one frame after the last letter.
    co_await vb::nextFrame();
}
