/*
 * Runs one visit to the gameplay scene from the choice of mission to the way out. Scene start
 * reads the stored mission index, repairs it if it is out of range, and uses it to place the
 * player and switch on the mission's objects. Accepting switches on the next stage, and gangster
 * kills may then schedule completion, which shows the result and pays the reward. The live index
 * is static, while the stored one decides what the next load plays: NextMission advances it, and
 * the other exits leave it alone.
 */
#include "missions/manager/CustomGameManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "frontend/PlayerSelection.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "state/Balances.h"
#include "state/PrefKeys.h"

namespace {
constexpr const char* kCurrentMission = PrefKeys::CurrentMission;
constexpr const char* kTotalCash = PrefKeys::TotalCash;
constexpr const char* kPlayMusics = PrefKeys::PlayMusics;
constexpr const char* kGameplayScene = "Gameplay";
constexpr const char* kMenuScene = "MainMenuZedirez";
constexpr float kCompletionDelay = 3.0f;
constexpr float kGameOverDelay = 3.0f;
// The manager picks the mission before any other component of the scene is created or runs.
constexpr int kRunsFirst = -1000;

// Both overloads accept null, so callers can pass the result of entryFor or an unwired reference
// without checking it first.
void setActive(vb::Entity* entity, bool active) {
    if (entity) entity->setActive(active);
}
void setActive(const vb::Ref<vb::Entity>& entity, bool active) {
    setActive(entity.get(), active);
}

vb::PreferenceStore& prefs() {
    return vb::PreferenceStore::current();
}

std::string cashText(int amount) {
    return "$" + std::to_string(amount);
}
}  // namespace

// The names "MissionCompletedFunction" and "ShowGameOverPanel" are also used by the delayed invoke
// calls below, so a rename here must be made there too.
void CustomGameManager::describe(vb::TypeInfo<CustomGameManager>& t) {
    t.order(kRunsFirst)
        .field("Player", &CustomGameManager::Player)
        .field("playerMaterial", &CustomGameManager::playerMaterial)
        .field("playerTextures", &CustomGameManager::playerTextures)
        .field("PlayerAccessories", &CustomGameManager::PlayerAccessories)
        .field("SpawnPoint", &CustomGameManager::SpawnPoint)
        .field("MissionObjects", &CustomGameManager::MissionObjects)
        .field("MissionStartObject", &CustomGameManager::MissionStartObject)
        .field("MissionEndObject", &CustomGameManager::MissionEndObject)
        .field("Vehicles", &CustomGameManager::Vehicles)
        .field("MissionCash", &CustomGameManager::MissionCash)
        .field("MissionHandlerPanel", &CustomGameManager::MissionHandlerPanel)
        .field("ShowHidePanel", &CustomGameManager::ShowHidePanel)
        .field("PausePanel", &CustomGameManager::PausePanel)
        .field("CongratulationScreen", &CustomGameManager::CongratulationScreen)
        .field("MissionFailedPanel", &CustomGameManager::MissionFailedPanel)
        .field("MissionReward", &CustomGameManager::MissionReward)
        .field("TotalCoins", &CustomGameManager::TotalCoins)
        .field("SoundManagerCustom", &CustomGameManager::SoundManagerCustom)
        .method("AcceptButton", &CustomGameManager::AcceptButton)
        .method("Decline", &CustomGameManager::Decline)
        .method("GangsterKilled", &CustomGameManager::GangsterKilled)
        .method("MissionCompletedFunction", &CustomGameManager::MissionCompletedFunction)
        .method("GameOverFunction", &CustomGameManager::GameOverFunction)
        .method("ShowGameOverPanel", &CustomGameManager::ShowGameOverPanel)
        .method("NextMission", &CustomGameManager::NextMission)
        .method("Restart", &CustomGameManager::Restart)
        .method("HOme", &CustomGameManager::HOme)
        .method("Pause", &CustomGameManager::Pause)
        .method("Resume", &CustomGameManager::Resume);
}

// The sign is tested before the cast, since a negative index turned into size_t would become a
// huge number. Null means either that the list is too short or that its entry is empty.
vb::Entity* CustomGameManager::entryFor(const std::vector<vb::Ref<vb::Entity>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// ---- scene start ---------------------------------------------------------------------------------

void CustomGameManager::onCreate() {
    // The mission has to be picked first, because placePlayer reads currentMissionNumber.
    pickMission();
    dressPlayer();
    placePlayer();
    // An Instance that is already set is kept; a second manager does not take its place.
    if (!Instance) Instance = this;
}

void CustomGameManager::pickMission() {
    // With nothing stored yet the chain starts at mission 0. After mission 7, the last of eight,
    // NextMission stores 8, which fails this range check and leads to a random pick.
    int stored = prefs().getInt(kCurrentMission, 0);
    if (stored < 0 || stored >= kMissionCount) {
        // Past the last mission the chain carries on from a random one. A negative index only comes
        // from a damaged store, and is recovered the same way.
        if (stored < 0)
            vb::log(std::string("CustomGameManager: \"") + kCurrentMission + "\" holds " +
                    std::to_string(stored) + ", not a mission index; a random mission is picked");
        stored = vb::Random::shared().range(0, kMissionCount);
        // The pick is saved at once, so a Restart reads the same index and repeats this mission
        // instead of drawing another.
        prefs().setInt(kCurrentMission, stored);
    }
    currentMissionNumber = stored;
}

// A negative character index leaves the player as the scene has it. Body texture and accessory are
// independent: a missing texture keeps the current one, and the accessory is still switched on.
void CustomGameManager::dressPlayer() {
    int character = PlayerSelection::currentIndex;
    if (character < 0) return;
    auto c = static_cast<size_t>(character);
    if (vb::MeshRenderer* body = playerMaterial.get(); body && c < playerTextures.size() && playerTextures[c])
        body->material.mainTexture = playerTextures[c];
    setActive(entryFor(PlayerAccessories, character), true);
}

void CustomGameManager::placePlayer() {
    vb::Entity* player = Player.get();
    // Only the upper bound is checked, as pickMission leaves no negative index. A mission without
    // a spawn point keeps the player where the scene put him.
    int index = currentMissionNumber;
    if (player && index < static_cast<int>(SpawnPoint.size()))
        player->transform().position(SpawnPoint[static_cast<size_t>(index)]);
}

void CustomGameManager::onFirstRun() {
    // First of the stages. Later ones wait for the player, so only MissionObjects goes on here.
    setActive(entryFor(MissionObjects, currentMissionNumber), true);
    if (vb::Text* coins = TotalCoins.get()) coins->text = cashText(prefs().getInt(kTotalCash, 0));
    // An absent switch means music on.
    if (vb::AudioSource* music = SoundManagerCustom.get()) music->mute = prefs().getInt(kPlayMusics, 1) == 0;
}

// ---- the mission ---------------------------------------------------------------------------------

void CustomGameManager::AcceptButton() {
    // Acceptance works on the mission picked at scene start, not on the stored value, so both
    // stages belong to the same mission.
    int index = currentMissionNumber;
    if (index < 0 || index >= kMissionCount) {
        vb::log("No code for accept button");
        return;
    }
    // Only missions 0, 2 and 3 bring a vehicle; entries for other missions in the list are never
    // switched on here.
    if (index == 0 || index == 2 || index == 3) setActive(entryFor(Vehicles, index), true);
    setActive(entryFor(MissionStartObject, index), true);
    setActive(MissionHandlerPanel, false);
}

// Missions 0, 2 and 3 fall to the default of 0, which GangsterKilled takes as "kills do not count
// towards completion". A new kill mission needs a case here.
int CustomGameManager::killThreshold() const {
    switch (currentMissionNumber) {
        case 1:
            return 4;
        case 4:
            return 5;
        case 5:
            return 6;
        case 6:
            return 5;
        case 7:
            return 3;
        default:
            return 0;
    }
}

// The test is for equality, so completion is scheduled once: in mission 1 the fourth kill starts
// the delay and a fifth does nothing more. A threshold of 0 must be ruled out separately, as it
// means there is no target.
void CustomGameManager::GangsterKilled() {
    ++killed;
    int threshold = killThreshold();
    if (threshold > 0 && killed == threshold) invoke("MissionCompletedFunction", kCompletionDelay);
}

// May be reported more than once in a visit. The screen and the reward line are refreshed each
// time, but the balance is changed only on the first call.
void CustomGameManager::MissionCompletedFunction() {
    setActive(CongratulationScreen, true);
    int index = currentMissionNumber;
    int reward = 0;
    // A MissionCash list that is too short pays 0 and logs it; the completion screen still
    // appears, so the player can go on.
    if (index >= 0 && index < static_cast<int>(MissionCash.size()))
        reward = MissionCash[static_cast<size_t>(index)];
    else
        vb::log("CustomGameManager: MissionCash has no entry for mission " + std::to_string(index) +
                "; no reward paid");
    if (vb::Text* line = MissionReward.get()) line->text = cashText(reward);
    // Must stay ahead of the payment. rewardPaid belongs to the component, so a newly loaded scene
    // starts with it false and can pay again.
    if (rewardPaid) return;
    rewardPaid = true;
    Balances::add(PrefKeys::TotalCash, reward);
}

// The failure panel follows after a delay through a call by name, the same way a completed kill
// mission is reported.
void CustomGameManager::GameOverFunction() {
    invoke("ShowGameOverPanel", kGameOverDelay);
}

void CustomGameManager::ShowGameOverPanel() {
    setActive(MissionFailedPanel, true);
}

// ---- leaving the visit ---------------------------------------------------------------------------

void CustomGameManager::NextMission() {
    // Counted from the live mission, so a second press before the reload cannot skip one.
    prefs().setInt(kCurrentMission, currentMissionNumber + 1);
    // The index is written before the load, because the manager of the new scene reads it in
    // pickMission.
    vb::SceneManager::current().loadScene(kGameplayScene);
}

// Pause may have left the time scale at 0, and the scale is a global setting, so it is put back
// before the scene loads. The stored index is untouched, so the same mission comes up.
void CustomGameManager::Restart() {
    vb::Time::setTimeScale(1.0f);
    vb::SceneManager::current().loadScene(kGameplayScene);
}

// Resets the time scale for the same reason as Restart, since the menu can be reached from a
// paused game.
void CustomGameManager::HOme() {
    vb::Time::setTimeScale(1.0f);
    vb::SceneManager::current().loadScene(kMenuScene);
}

// Declining does not change the stored index, so the same mission is offered on the next visit.
void CustomGameManager::Decline() {
    vb::SceneManager::current().loadScene(kMenuScene);
}

// A time scale of 0 stops game time, while anything that runs on real time goes on. Resume,
// Restart and HOme each set it back to 1.
void CustomGameManager::Pause() {
    vb::Time::setTimeScale(0.0f);
    setActive(PausePanel, true);
}

void CustomGameManager::Resume() {
    vb::Time::setTimeScale(1.0f);
    setActive(PausePanel, false);
}
