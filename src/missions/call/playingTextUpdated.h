#pragma once
// A plain typewriter: types its first message once, when it first runs.
#include "missions/call/TypewriterText.h"

class playingTextUpdated : public TypewriterText {
public:
    static void describe(vb::TypeInfo<playingTextUpdated>& t);

    void onFirstRun() override;
};
