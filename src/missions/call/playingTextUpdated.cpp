/*
 * Starts the inherited typewriter at message 0 when the component first runs.
 */
#include "missions/call/playingTextUpdated.h"
#include "platform/core/TypeInfo.h"

void playingTextUpdated::describe(vb::TypeInfo<playingTextUpdated>& t) {
    t.inherit<TypewriterText>();
}

void playingTextUpdated::onFirstRun() {
    typeMessage(0);
}
