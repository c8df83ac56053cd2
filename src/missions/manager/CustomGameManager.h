#pragma once
// The open-world mission chain: picks the live mission when "Gameplay" loads, dresses and places the
// player, switches the mission's groups on in three stages (scene start, acceptance, start zone),
// counts gangster kills for the kill missions, pays the reward and backs the scene's buttons.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

class CustomGameManager : public vb::Component {
public:
    static constexpr int kMissionCount = 8;

    static void describe(vb::TypeInfo<CustomGameManager>& t);

    vb::Ref<vb::Entity> Player;
    vb::Ref<vb::MeshRenderer> playerMaterial;             // the renderer that carries the body material
    std::vector<vb::Asset<vb::Texture>> playerTextures;   // by character index
    std::vector<vb::Ref<vb::Entity>> PlayerAccessories;   // by character index
    std::vector<vb::Vec3> SpawnPoint;                     // by mission
    std::vector<vb::Ref<vb::Entity>> MissionObjects;      // on when the scene starts
    std::vector<vb::Ref<vb::Entity>> MissionStartObject;  // on when the mission is accepted
    std::vector<vb::Ref<vb::Entity>> MissionEndObject;    // on when the start zone is reached
    std::vector<vb::Ref<vb::Entity>> Vehicles;            // entries 0, 2 and 3 are used
    std::vector<int> MissionCash;                         // reward by mission
    vb::Ref<vb::Entity> MissionHandlerPanel;
    vb::Ref<vb::Entity> ShowHidePanel;
    vb::Ref<vb::Entity> PausePanel;
    vb::Ref<vb::Entity> CongratulationScreen;
    vb::Ref<vb::Entity> MissionFailedPanel;
    vb::Ref<vb::Text> MissionReward;
    vb::Ref<vb::Text> TotalCoins;
    vb::Ref<vb::AudioSource> SoundManagerCustom;

    int killed = 0;           // gangster kills in this visit
    bool rewardPaid = false;  // a visit pays its mission once, however often completion is reported

    static inline vb::Ref<CustomGameManager> Instance;
    static inline int currentMissionNumber = 0;

    void AcceptButton();
    void Decline();
    void GangsterKilled();
    void MissionCompletedFunction();
    void GameOverFunction();
    void ShowGameOverPanel();
    void NextMission();
    void Restart();
    void HOme();
    void Pause();
    void Resume();

    void onCreate() override;
    void onFirstRun() override;

    // The entry of a per-mission list for the live mission, or null when the list has none.
    static vb::Entity* entryFor(const std::vector<vb::Ref<vb::Entity>>& list, int index);
    int killThreshold() const;  // the live mission's kill target; 0: kills do not complete it

private:
    void pickMission();
    void dressPlayer();
    void placePlayer();
};
