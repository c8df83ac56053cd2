/*
 * Relays the stat notifications to overridable handlers while a screen is active, and measures
 * play time as differences of the engine clock. The subscriptions follow activation, whereas play
 * time follows the life of the component: onCreate picks one keeper and stores its starting clock
 * time, then scene loads, application quit and destruction close a stretch through AddPlayTime.
 * The switch methods store the sound and music settings as 1 or 0, and several action hooks just
 * write a log line.
 */
#include "frontend/UIBaseScreen.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneManager.h"
#include "state/EventHandlers.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

namespace {
const std::string kPlaySounds = PrefKeys::PlaySounds;
const std::string kPlayMusics = PrefKeys::PlayMusics;

// At least two integer digits and exactly two decimals: 5.3 shows as 05.30.
std::string twoByTwoDigits(float value) {
    // The largest finite float has 39 integer digits, so sign, point and two decimals bring the
    // text to 43 characters, which fits.
    char text[64];
    // The width of 5 counts the point and is a minimum, so longer values are not cut: 123.456
    // gives 123.46.
    std::snprintf(text, sizeof text, "%05.2f", static_cast<double>(value));
    return text;
}
}  // namespace

void UIBaseScreen::describe(vb::TypeInfo<UIBaseScreen>& t) {
    t.method("AddCash", &UIBaseScreen::AddCash)
        .method("PlayGame", &UIBaseScreen::PlayGame)
        .method("ExitGame", &UIBaseScreen::ExitGame)
        .method("WatchVideo", &UIBaseScreen::WatchVideo)
        .method("ShareGame", &UIBaseScreen::ShareGame)
        .method("ChangeSoundSettings", &UIBaseScreen::ChangeSoundSettings)
        .method("ChangeMusicSettings", &UIBaseScreen::ChangeMusicSettings)
        .method("videoCallBack", &UIBaseScreen::videoCallBack);
}

void UIBaseScreen::PlayerCashUpdated(int) {}
void UIBaseScreen::PlayerInfo(const std::string&) {}
void UIBaseScreen::PlayerGameTime(float) {}
void UIBaseScreen::CiviliansKills(int) {}
void UIBaseScreen::GangsterKills(int) {}

// One stat screen of a scene keeps the play time: a scene holds several, and each would otherwise add the
// same seconds again.
void UIBaseScreen::onCreate() {
    for (UIBaseScreen* other : engine().findAll<UIBaseScreen>(true))
        if (other != this && other->keepsPlayTime_) return;
    // Reached when no other screen found holds the flag; a screen that returned above stays off
    // the scene event and adds no time.
    keepsPlayTime_ = true;
    countedUntil_ = engine().clock().time;
    if (auto* scenes = engine().system<vb::SceneManager>()) {
        sceneIndex_ = scenes->activeSceneIndex();
        scenes->sceneLoaded.add(this, &UIBaseScreen::OnSceneLoaded);
    }
}

void UIBaseScreen::onDestroy() {
    if (!keepsPlayTime_) return;
    AddPlayTime();  // the scene is being left, or the screen goes with it
    keepsPlayTime_ = false;
    if (auto* scenes = engine().system<vb::SceneManager>())
        scenes->sceneLoaded.remove(this, &UIBaseScreen::OnSceneLoaded);
}

void UIBaseScreen::onApplicationQuit() {
    // Adding here moves countedUntil_ forward, so a destruction that follows the quit adds just
    // the remainder, not the same seconds twice.
    if (keepsPlayTime_) AddPlayTime();
}

void UIBaseScreen::onActivate() {
    subscribe();
    // The defaults are written only when the key is missing, so a stored 0 (switched off) survives
    // the next activation.
    if (!GameConfiguration::HasKey(kPlayMusics)) GameConfiguration::SetIntegerGameKeyValue(kPlayMusics, 1);
    if (!GameConfiguration::HasKey(kPlaySounds)) GameConfiguration::SetIntegerGameKeyValue(kPlaySounds, 1);
}

void UIBaseScreen::onDeactivate() {
    unsubscribe();
}

void UIBaseScreen::onFirstRun() {
    vb::log("This is Parent");
}

void UIBaseScreen::subscribe() {
    EventHandlers::OnCashUpdated.add(this, &UIBaseScreen::PlayerCashUpdated);
    EventHandlers::OnPlayerChanged.add(this, &UIBaseScreen::PlayerInfo);
    EventHandlers::OnGameTimeUpdated.add(this, &UIBaseScreen::PlayerGameTime);
    EventHandlers::OnKillsUpdatedCivilians.add(this, &UIBaseScreen::CiviliansKills);
    EventHandlers::OnKillsUpdatedGangster.add(this, &UIBaseScreen::GangsterKills);
}

// Has to mirror subscribe entry for entry; a handler added there but not removed here would stay
// registered after the screen is deactivated.
void UIBaseScreen::unsubscribe() {
    EventHandlers::OnCashUpdated.remove(this, &UIBaseScreen::PlayerCashUpdated);
    EventHandlers::OnPlayerChanged.remove(this, &UIBaseScreen::PlayerInfo);
    EventHandlers::OnGameTimeUpdated.remove(this, &UIBaseScreen::PlayerGameTime);
    EventHandlers::OnKillsUpdatedCivilians.remove(this, &UIBaseScreen::CiviliansKills);
    EventHandlers::OnKillsUpdatedGangster.remove(this, &UIBaseScreen::GangsterKills);
}

void UIBaseScreen::AddCash(int) {
    vb::log("adding cash");
}

void UIBaseScreen::PlayGame() {
    if (!EventHandlers::getPlayerSelected().empty()) vb::log("playing game");
}

void UIBaseScreen::ExitGame() {
    vb::log("Exit Game");
}
void UIBaseScreen::WatchVideo() {
    vb::log("watching video");
}
void UIBaseScreen::ShareGame() {
    vb::log("sharing game");
}

void UIBaseScreen::ChangeSoundSettings(bool Change) {
    vb::log(std::string("Sounds: ") + (Change ? "True" : "False"));
    GameConfiguration::SetIntegerGameKeyValue(kPlaySounds, Change ? 1 : 0);
    // The settings screen's sound button is the same setting under its own key (0 there means on).
    GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSoundKey, Change ? 0 : 1);
}

void UIBaseScreen::ChangeMusicSettings(bool Change) {
    vb::log(std::string("Musics: ") + (Change ? "True" : "False"));
    GameConfiguration::SetIntegerGameKeyValue(kPlayMusics, Change ? 1 : 0);
}

void UIBaseScreen::videoCallBack(int _value) {
    EventHandlers::updateCash(_value);
}

// A screen kept across loads hears the next scene arrive; the time it adds is the stretch spent in the
// scene that was left, which is what the load ends.
void UIBaseScreen::OnSceneLoaded(int buildIndex) {
    // Comes before sceneIndex_ changes so that the log names the scene the seconds belong to:
    // going from scene 1 to scene 2 logs Level: 1.
    AddPlayTime();
    sceneIndex_ = buildIndex;
}

void UIBaseScreen::AddPlayTime() {
    double now = engine().clock().time;
    // The subtraction is done in double and just the short difference is narrowed, which keeps the
    // hundredths when the clock value is large. With countedUntil_ at 12.0 and the clock at 17.3,
    // 5.3 seconds are added and logged as 05.30.
    auto seconds = static_cast<float>(now - countedUntil_);
    countedUntil_ = now;
    EventHandlers::UpdateGameTime(seconds);
    vb::log("Level: " + std::to_string(sceneIndex_) + " GameTime: " + twoByTwoDigits(seconds));
}
