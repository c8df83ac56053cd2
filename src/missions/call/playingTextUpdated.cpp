#include "missions/call/playingTextUpdated.h"

void playingTextUpdated::describe(vb::TypeInfo<playingTextUpdated>& t) {
    t.inherit<TypewriterText>();
}

void playingTextUpdated::onFirstRun() {
    typeMessage(0);
}
