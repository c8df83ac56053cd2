/*
 * Types the live mission's briefing on each activation and refreshes its reward every frame, both
 * chosen by CustomGameManager's current mission number.
 */
#include "missions/call/PlayingText.h"

#include "missions/manager/CustomGameManager.h"
#include "platform/core/TypeInfo.h"

void PlayingText::describe(vb::TypeInfo<PlayingText>& t) {
    t.inherit<TypewriterText>().field("rewardText", &PlayingText::rewardText);
}

void PlayingText::onActivate() {
    // Replaces any pace set on the instance, and must precede typeMessage so that the first letter
    // uses it.
    letterPause = kBriefingLetterPause;
    typeMessage(CustomGameManager::currentMissionNumber);
}

void PlayingText::onFrame() {
    // The base call copies currentWord to the label; without it the briefing would never show.
    TypewriterText::onFrame();
    vb::Text* reward = rewardText.get();
    CustomGameManager* manager = CustomGameManager::Instance.get();
    if (!reward || !manager) return;
    int index = CustomGameManager::currentMissionNumber;
    if (index < 0 || static_cast<size_t>(index) >= manager->MissionCash.size()) return;
    reward->text = "$" + std::to_string(manager->MissionCash[static_cast<size_t>(index)]);
}
