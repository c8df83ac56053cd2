/*
 * Turns the front end's music on and off and remembers the choice. Both handlers swap the visible
 * button, change the mute of mysource and store 1 or 0; the first run reads that number back to
 * set up the buttons after a scene load.
 */
#include "state/SoundController.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {
constexpr const char* kPlayMusics = PrefKeys::PlayMusics;
constexpr const char* kInitialized = PrefKeys::Initialized;

void setMuted(vb::AudioSource* source, bool muted) {
    if (source) source->mute = muted;
}
}  // namespace

// Scene files and sendMessage use these names, so changing one breaks the scenes that mention it.
void SoundController::describe(vb::TypeInfo<SoundController>& t) {
    t.field("mysource", &SoundController::mysource)
        .field("on", &SoundController::on)
        .field("off", &SoundController::off)
        .method("MusicOn", &SoundController::MusicOn)
        .method("MusicOff", &SoundController::MusicOff);
}

// The visible button offers the opposite action: while music plays, off is shown and on is hidden.
// Unset buttons are skipped.
void SoundController::showButtons(bool musicPlaying) {
    if (vb::Entity* e = on.get()) e->setActive(!musicPlaying);
    if (vb::Entity* e = off.get()) e->setActive(musicPlaying);
}

void SoundController::MusicOn() {
    showButtons(true);
    setMuted(mysource.get(), false);
    vb::PreferenceStore::current().setInt(kPlayMusics, 1);
}

void SoundController::MusicOff() {
    showButtons(false);
    setMuted(mysource.get(), true);
    vb::PreferenceStore::current().setInt(kPlayMusics, 0);
    vb::log(" Off Function Occured");
}

void SoundController::onFirstRun() {
    vb::PreferenceStore& prefs = vb::PreferenceStore::current();
    // Tells a new store from a player who chose silence. Without this flag an absent PlayMusics
    // would read as 0 and a first run would start with music off.
    if (prefs.getInt(kInitialized, 0) == 0) {
        prefs.setInt(kInitialized, 1);
        prefs.setInt(kPlayMusics, 1);
    }
    bool playing = prefs.getInt(kPlayMusics, 0) != 0;
    showButtons(playing);
    setMuted(getComponent<vb::AudioSource>(), !playing);
}
