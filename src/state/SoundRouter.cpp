/*
 * Applies the saved sound switches to the scene's audio sources in the late part of each frame, so
 * a changed switch takes effect without anyone notifying the router. Listed music is started or
 * stopped; other sources are muted and remembered, so that only those are unmuted later. From
 * creation to destruction it also supplies the audio section of the run report.
 */
#include "state/SoundRouter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace {
// Absent switches mean on, as on a first run.
int setting(const char* key, int absent) {
    return vb::PreferenceStore::current().getInt(key, absent);
}
}  // namespace

void SoundRouter::describe(vb::TypeInfo<SoundRouter>& t) {
    t.field("music", &SoundRouter::music);
}

bool SoundRouter::musicWanted() {
    return setting(PrefKeys::PlayMusics, 1) != 0;
}

// The two switches run in opposite directions: PlaySounds is on when not 0, sound is on when 0.
// With both absent they read 1 and 0, so effects are heard.
bool SoundRouter::effectsWanted() {
    return setting(PrefKeys::PlaySounds, 1) != 0 && setting(PrefKeys::Sound, 0) == 0;
}

bool SoundRouter::isMusic(const vb::AudioSource& source) const {
    return std::any_of(music.begin(), music.end(), [&](const auto& m) { return m.get() == &source; });
}

void SoundRouter::onCreate() {
    // The callback captures this, so onDestroy has to remove it before the router is gone.
    reportId_ = engine().reportSections().add("audio", [this](nlohmann::json& j) {
        int musicPlaying = 0, musicHeard = 0, effectsPlaying = 0, effectsHeard = 0;
        for (vb::AudioSource* s : engine().findAll<vb::AudioSource>()) {
            // A muted loop still counts as playing but not as heard.
            bool heard = s->isPlaying() && !s->mute && s->volume > 0.0f;
            (isMusic(*s) ? musicPlaying : effectsPlaying) += s->isPlaying();
            (isMusic(*s) ? musicHeard : effectsHeard) += heard;
        }
        j["PlayMusics"] = musicWanted();
        j["PlaySounds"] = effectsWanted();
        j["music"] = {{"playing", musicPlaying}, {"audible", musicHeard}};
        j["effects"] = {{"playing", effectsPlaying}, {"audible", effectsHeard}};
    });
}

void SoundRouter::onDestroy() {
    engine().reportSections().remove(reportId_);
}

void SoundRouter::onLateFrame() {
    holdMusic(musicWanted());
    holdEffects(effectsWanted());
}

void SoundRouter::holdMusic(bool wanted) {
    for (const auto& ref : music) {
        vb::AudioSource* source = ref.get();
        if (!source || !source->entity().activeInHierarchy()) continue;
        // Checking for a playing clip first keeps the track from restarting each frame. The mute
        // is cleared so that a track silenced earlier does not start unheard.
        if (wanted && !source->playingClip() && source->clip) {
            source->mute = false;
            source->play();
        } else if (!wanted && source->playingClip()) {
            source->stop();
        }
    }
}

void SoundRouter::holdEffects(bool wanted) {
    if (wanted) {
        // Sources destroyed in the meantime give null and are skipped. Clearing the list
        // afterwards means later frames do not undo a mute set by someone else.
        for (const auto& ref : silenced_)
            if (vb::AudioSource* s = ref.get()) s->mute = false;
        silenced_.clear();
        return;
    }
    // Searching again each frame catches effects that appear while sound is off.
    for (vb::AudioSource* s : engine().findAll<vb::AudioSource>()) {
        // Skips sources muted on an earlier frame, which are already listed, and those muted by
        // their own scene, which must stay off the list to keep that mute.
        if (s->mute || isMusic(*s)) continue;
        s->mute = true;
        silenced_.push_back(s);
    }
}
