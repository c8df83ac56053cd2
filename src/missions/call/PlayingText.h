#pragma once
// The briefing on the mission panel: types the live mission's message afresh each time the panel opens
// and shows that mission's reward.
#include "missions/call/TypewriterText.h"

class PlayingText : public TypewriterText {
public:
    static void describe(vb::TypeInfo<PlayingText>& t);

    static constexpr float kBriefingLetterPause = 0.1f;

    vb::Ref<vb::Text> rewardText;

    void onActivate() override;
    void onFrame() override;
};
