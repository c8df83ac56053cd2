#pragma once
// Base of the stat screens. While one is active it hears the five stat notifications (cash, selected
// player, play time, civilian kills, gangster kills) through the five operations below, which do nothing
// here; it also holds the sound and music switches and a few action hooks for the scene's buttons.
#include <string>

#include "platform/core/Engine.h"

class UIBaseScreen : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIBaseScreen>& t);

    virtual void PlayerCashUpdated(int PlayerCash);
    virtual void PlayerInfo(const std::string& PlayerName);
    virtual void PlayerGameTime(float GameTime);
    virtual void CiviliansKills(int CivilianKills);
    virtual void GangsterKills(int GangsterKills);

    void AddCash(int _valueToAdd);
    void PlayGame();
    void ExitGame();
    void WatchVideo();
    void ShareGame();
    void ChangeSoundSettings(bool Change);
    void ChangeMusicSettings(bool Change);
    void videoCallBack(int _value);
    // Adds the time spent in the scene just left to the play time.
    void OnSceneLoaded(int buildIndex);

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFirstRun() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    void subscribe();
    void unsubscribe();
    void AddPlayTime();
    bool keepsPlayTime_ = false;
    double countedUntil_ = 0.0;  // clock time up to which play time has been added
    int sceneIndex_ = -1;
};
