/*
 * Runs one arena level from the stored selection to its result. Creation places the player,
 * switches on the chosen level and the earned power buttons, and subscribes to enemy deaths.
 * Deaths are counted against the level's target; reaching it, or the player's death, starts a
 * delayed sequence that shows a result panel, and a win also stores progress. The pause control
 * and the panel buttons meet in OnButtonClicked, which works the global time scale and the scene
 * changes.
 */
#include "herolevels/GameControllerSuperHero.h"

#include <algorithm>

#include "ads/IntegrationManager.h"
#include "herolevels/LevelControllerSuperHero.h"
#include "platform/character/AIEnemy.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneManager.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

namespace {
constexpr float kResultDelay = 3.0f;
constexpr int kMainMenuBuildIndex = 1;

int selectedLevel() {
    return GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel);
}
int levelsCleared() {
    return GameConfiguration::GetIntegerGameKeyValue(PrefKeys::LevelsCleared);
}
}  // namespace

void GameControllerSuperHero::describe(vb::TypeInfo<GameControllerSuperHero>& t) {
    t.field("Levels", &GameControllerSuperHero::Levels)
        .field("LevelCompletedPanel", &GameControllerSuperHero::LevelCompletedPanel)
        .field("LevelFailedPanel", &GameControllerSuperHero::LevelFailedPanel)
        .field("LevelPausedPanel", &GameControllerSuperHero::LevelPausedPanel)
        .field("Player", &GameControllerSuperHero::Player)
        .field("PowerButtons", &GameControllerSuperHero::PowerButtons)
        .method("EnemyKilled", &GameControllerSuperHero::EnemyKilled)
        .method("PlayerDead", &GameControllerSuperHero::PlayerDead)
        .method("OnButtonClicked", &GameControllerSuperHero::OnButtonClicked)
        .method("UnlockNextLevel", &GameControllerSuperHero::UnlockNextLevel);
}

void GameControllerSuperHero::onCreate() {
    instance = this;
#ifndef NDEBUG
    developerShortcuts = true;
#else
    developerShortcuts = engine().options().dev;
#endif
    // The time scale is global rather than part of the scene, so it is set back before the level
    // starts.
    vb::Time::setTimeScale(1.0f);
    startLevel();
    showEarnedPowers();
    countEnemyDeaths();
}

// Every enemy of the level tells of its death through the AI enemies' common notification.
void GameControllerSuperHero::countEnemyDeaths() {
    // The handler holds a reference instead of a bare pointer, so a notification that finds the
    // controller gone does nothing.
    vb::Ref<GameControllerSuperHero> self(this);
    deathToken_ = vb::AIEnemy::anyDied().add([self](vb::Entity&) {
        if (GameControllerSuperHero* controller = self.get()) controller->EnemyKilled();
    });
}

void GameControllerSuperHero::onDestroy() {
    vb::AIEnemy::anyDied().remove(deathToken_);
    // Cleared only if it still points here, so that destroying an old controller cannot wipe out
    // the entry of one created after it.
    if (instance.get() == this) instance = nullptr;
}

// Stored levels count from 1 and the list from 0: level 3 is Levels[2]. Zero, a negative number or
// one past the end gives null, as does an empty slot in the list.
vb::Entity* GameControllerSuperHero::currentLevel() const {
    int n = selectedLevel();
    if (n < 1 || n > int(Levels.size())) return nullptr;
    return Levels[size_t(n - 1)].get();
}

LevelControllerSuperHero* GameControllerSuperHero::currentLevelController() const {
    vb::Entity* level = currentLevel();
    return level ? level->getComponent<LevelControllerSuperHero>() : nullptr;
}

void GameControllerSuperHero::startLevel() {
    vb::Entity* level = currentLevel();
    if (!level) {
        // A stored level this scene does not hold (a damaged store, an older build) must not leave the
        // hero in an empty arena with nothing to win.
        vb::log("GameControllerSuperHero on \"" + entity().name() + "\": SelectedLevel " +
                std::to_string(selectedLevel()) + " is not among its " + std::to_string(Levels.size()) +
                " levels; level 1 is played");
        // The correction is written to the store, not just used here, because the kill count and
        // UnlockNextLevel read the selected level again later and must agree with what is played.
        GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel, 1);
        level = currentLevel();
        if (!level) return;
    }
    LevelControllerSuperHero* settings = level->getComponent<LevelControllerSuperHero>();
    vb::Entity* player = Player.get();
    vb::Entity* spawn = settings ? settings->SpawnPoint.get() : nullptr;
    // The player is placed before the level is switched on, and loses any speed it had so that it
    // does not drift off the spawn point. Without a spawn point it stays where the scene put it.
    if (player && spawn) {
        player->transform().position(spawn->transform().position());
        player->transform().rotation(spawn->transform().rotation());
        if (auto* body = player->getComponent<vb::RigidBody>()) body->velocity(vb::Vec3(0.0f));
    }
    level->setActive(true);
}

void GameControllerSuperHero::showEarnedPowers() {
    // One button more than the levels cleared: none cleared shows the first, two cleared show
    // three, up to the length of the list. Buttons are only ever switched on here, so the later
    // ones have to be inactive in the scene.
    for (int i = 0; i <= levelsCleared() && i < int(PowerButtons.size()); ++i)
        if (vb::Entity* button = PowerButtons[size_t(i)].get()) button->setActive(true);
}

// Powers count from 1. The answer comes from the button's own switch, not from the store, so a win
// stored during this level does not grant its power until the buttons are set up again.
bool GameControllerSuperHero::PowerEarned(int power) const {
    if (power < 1 || power > int(PowerButtons.size())) return false;
    const vb::Entity* button = PowerButtons[size_t(power - 1)].get();
    return button && button->activeSelf();
}

// Called both by the AI enemies' death notification and by EnemyKillReporter. With EnemiesToKill
// at 5, four reports only raise the count and the fifth starts the completion. A level without
// settings keeps counting but is never completed from here.
void GameControllerSuperHero::EnemyKilled() {
    enemiesDead += 1;
    LevelControllerSuperHero* settings = currentLevelController();
    if (settings && enemiesDead >= settings->EnemiesToKill) start("Completion", completion());
}

vb::Sequence GameControllerSuperHero::completion() {
    co_await vb::seconds(kResultDelay);
    // Progress is stored before the panel appears, so it is already in place when the player can
    // press one of the panel's buttons.
    UnlockNextLevel();
    if (vb::Entity* panel = LevelCompletedPanel.get()) panel->setActive(true);
    reportAd(EventName::OnGameComplete);
}

void GameControllerSuperHero::PlayerDead() {
    vb::log("GameOver");
    start("Failure", failure());
}

// Mirrors completion() but stores nothing, so a lost level leaves progress as it was.
vb::Sequence GameControllerSuperHero::failure() {
    co_await vb::seconds(kResultDelay);
    if (vb::Entity* panel = LevelFailedPanel.get()) panel->setActive(true);
    reportAd(EventName::OnGameFail);
}

// Winning level 3 sets the flag of level 4 and raises LevelsCleared to 3. Replaying level 2 with 5
// cleared leaves the count at 5, so an earlier level never takes progress back.
void GameControllerSuperHero::UnlockNextLevel() {
    int won = selectedLevel();
    GameConfiguration::SetIntegerGameKeyValue(PrefKeys::heroLevel(won + 1), 1);
    // The next level's button and the next power button are index `won` of their lists.
    if (won > levelsCleared()) GameConfiguration::SetIntegerGameKeyValue(PrefKeys::LevelsCleared, won);
}

// The pause control (Escape, the gamepad's Start) works the pause panel as its buttons do; it keeps
// working at a time scale of 0, since frame updates still run.
void GameControllerSuperHero::onFrame() {
    vb::Input* input = engine().system<vb::Input>();
    if (!input) return;
    if (vb::InputBindings::standard().wentDown("Pause", *input)) {
        vb::Entity* paused = LevelPausedPanel.get();
        // The panel's own state tells whether the game is paused; no separate flag has to be kept
        // in step with it.
        OnButtonClicked(paused && paused->activeSelf() ? "Resume" : "Pause");
    }
    // Stores the win of the selected level at once, without kills, delay or panel.
    if (developerShortcuts && input->keyDown(vb::Key::C)) UnlockNextLevel();
}

// The values are matched exactly and an unknown one is ignored. Home and Next both lead to the
// main menu, so the next level is not started from here.
void GameControllerSuperHero::OnButtonClicked(std::string value) {
    if (value == "Pause") {
        if (vb::Entity* panel = LevelPausedPanel.get()) panel->setActive(true);
        vb::Time::setTimeScale(0.0f);
        reportAd(EventName::OnGamePause);
    } else if (value == "Resume") {
        if (vb::Entity* panel = LevelPausedPanel.get()) panel->setActive(false);
        vb::Time::setTimeScale(1.0f);
    } else if (value == "Home" || value == "Next") {
        leaveTo(kMainMenuBuildIndex);
    } else if (value == "Restart") {
        leaveTo(-1);
    }
}

// Restores the clock before loading so a paused game never leaves the next scene frozen; -1 reloads
// the running scene.
void GameControllerSuperHero::leaveTo(int buildIndex) {
    vb::Time::setTimeScale(1.0f);
    reportAd(EventName::OnGamePause);
    vb::SceneManager& scenes = vb::SceneManager::current();
    if (buildIndex < 0)
        scenes.loadScene(std::string(scenes.activeSceneName()));
    else
        scenes.loadScene(buildIndex);
}

// Without an integration manager the event is dropped, so the level plays the same with no ads set
// up.
void GameControllerSuperHero::reportAd(EventName event) const {
    if (IntegrationManager* ads = IntegrationManager::Instance()) ads->GameEvent(event);
}
