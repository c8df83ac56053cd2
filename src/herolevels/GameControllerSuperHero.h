#pragma once
// The level controller of the super hero scene: starts the level chosen in the front end, counts the
// kills, shows the completed or failed panel 3 seconds after the run ends, unlocks the next level and
// drives the pause panel and the five named buttons.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class LevelControllerSuperHero;
enum class EventName;

class GameControllerSuperHero : public vb::Component {
public:
    static void describe(vb::TypeInfo<GameControllerSuperHero>& t);

    static inline vb::Ref<GameControllerSuperHero> instance;

    std::vector<vb::Ref<vb::Entity>> Levels;  // entry 0 is level 1
    vb::Ref<vb::Entity> LevelCompletedPanel;
    vb::Ref<vb::Entity> LevelFailedPanel;
    vb::Ref<vb::Entity> LevelPausedPanel;
    vb::Ref<vb::Entity> Player;
    std::vector<vb::Ref<vb::Entity>> PowerButtons;  // in unlock order
    int enemiesDead = 0;
    bool developerShortcuts = false;  // the C key unlocks the next level

    void EnemyKilled();
    void PlayerDead();
    void OnButtonClicked(std::string value);
    void UnlockNextLevel();

    // Whether the power (1-based) has been earned: its button is shown.
    bool PowerEarned(int power) const;

    // The level group being played and its settings; null when the scene has no such level.
    vb::Entity* currentLevel() const;
    LevelControllerSuperHero* currentLevelController() const;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    vb::Sequence completion();
    vb::Sequence failure();
    void startLevel();
    void showEarnedPowers();
    void countEnemyDeaths();
    void leaveTo(int buildIndex);
    void reportAd(EventName event) const;

    int deathToken_ = 0;
};
