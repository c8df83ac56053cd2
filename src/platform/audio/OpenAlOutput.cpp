/*
 * Plays sources through a pool of OpenAL voices, with one cached buffer per clip. play() finds or
 * uploads the buffer, takes a voice, sets it up from the source and starts it; update() then runs
 * each frame to refresh live voices or free those that are over. A voice is in use exactly while
 * its clip pointer is set, and freed voices keep their OpenAL source for the next sound.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/AudioSource.h"

namespace vb {

namespace {

ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// On a machine without sound the libraries under OpenAL print screens of probing errors; the game says
// it in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
        // Text buffered earlier must reach the real stderr before descriptor 2 is redirected. If
        // /dev/null cannot be opened, stderr stays as it was.
        std::fflush(stderr);
        saved_ = dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        // Flushing before the restore sends whatever was buffered meanwhile to /dev/null, not to
        // the terminal.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// OpenAL takes mono or stereo; anything wider is mixed down to mono.
std::vector<int16_t> uploadableSamples(const AudioClip& clip, ALenum& format) {
    // An empty result tells bufferFor() to upload the clip's own samples, which saves a copy.
    if (clip.channels == 1 || clip.channels == 2) {
        format = clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        return {};
    }
    format = AL_FORMAT_MONO16;
    // A channel count of 0 or less counts as 1, which keeps the division below valid.
    size_t channels = static_cast<size_t>(std::max(clip.channels, 1));
    std::vector<int16_t> mono(clip.samples.size() / channels);
    for (size_t f = 0; f < mono.size(); ++f) {
        int sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += clip.samples[f * channels + c];
        // The average stays within 16 bits: four channels of 100, 200, 300 and 400 sum to 1000 and
        // give 250.
        mono[f] = static_cast<int16_t>(sum / static_cast<int>(channels));
    }
    return mono;
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(const char* deviceName, std::string& why) {
    QuietStderr quiet;
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        why =
            deviceName ? "no device named \"" + std::string(deviceName) + "\"" : "no device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A failure here must undo what was opened so far, the context before its device.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the device gave no playback context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

// Order matters: sources go before the buffers attached to them, both while the context is still
// current, and the context must be let go before it is destroyed and its device closed.
OpenAlOutput::~OpenAlOutput() {
    for (Voice& v : voices_) {
        alSourceStop(v.id);
        alDeleteSources(1, &v.id);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
}

// Returns the clip's OpenAL buffer, uploading it on first use, or 0 if the upload fails. Buffers
// are keyed by the clip's address, so the sample pointer and count are compared too, to notice
// another clip at the same address.
unsigned OpenAlOutput::bufferFor(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) {
        if (it->second.samples == clip.samples.data() && it->second.count == clip.samples.size())
            return it->second.id;
        // A different clip now lives at this address: let go of the old sound first.
        for (Voice& v : voices_)
            if (v.clip == &clip) release(v);
        // OpenAL refuses to delete a buffer that a source still holds, which is why the voices
        // were released above.
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    ALenum format = AL_FORMAT_MONO16;
    std::vector<int16_t> mixed = uploadableSamples(clip, format);
    const std::vector<int16_t>& data = mixed.empty() ? clip.samples : mixed;
    // Remembers the clip's own samples even when a mixdown is uploaded, since those are what the
    // next lookup compares.
    Buffer buffer{0, clip.samples.data(), clip.samples.size()};
    alGenBuffers(1, &buffer.id);
    alBufferData(buffer.id, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
                 std::max(clip.sampleRate, 1));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer.id);
        return 0;
    }
    buffers_[&clip] = buffer;
    return buffer.id;
}

// Reuses a free voice, then grows the pool up to kMaxVoices, then takes a voice from a playing
// sound. The pointer is into voices_, so it holds only until the pool next grows.
OpenAlOutput::Voice* OpenAlOutput::acquire() {
    for (Voice& v : voices_)
        if (!inUse(v)) return &v;
    if (voices_.size() < kMaxVoices) {
        Voice v;
        alGenSources(1, &v.id);
        if (alGetError() == AL_NO_ERROR) {
            voices_.push_back(v);
            return &voices_.back();
        }
    }
    // All voices busy: the oldest one-shot gives way, else the oldest sound of all.
    Voice* oldest = nullptr;
    // The first pass looks at one-shots only; the second runs if there were none.
    for (bool oneShotsOnly : {true, false}) {
        for (Voice& v : voices_)
            if ((!oneShotsOnly || v.oneShot) && (!oldest || v.startedAt < oldest->startedAt)) oldest = &v;
        if (oldest) break;
    }
    if (oldest) release(*oldest);
    return oldest;
}

OpenAlOutput::Voice* OpenAlOutput::ownVoice(const AudioSource& source) {
    for (Voice& v : voices_)
        if (inUse(v) && !v.oneShot && v.owner.get() == &source) return &v;
    return nullptr;
}

void OpenAlOutput::apply(Voice& voice, const AudioSource& source) const {
    // The source's volume is held to 0..1, but volumeScale may lift the gain above 1. Volume 0.5
    // with scale 0.5 gives 0.25.
    float gain =
        source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * std::max(voice.volumeScale, 0.0f);
    alSourcef(voice.id, AL_GAIN, gain);
    // OpenAL needs a pitch above zero, so -1.5 plays forwards at 1.5 and 0 becomes 0.01.
    alSourcef(voice.id, AL_PITCH, std::max(std::fabs(source.pitch), 0.01f));
    alSourcei(voice.id, AL_LOOPING, !voice.oneShot && source.loop ? AL_TRUE : AL_FALSE);
}

// Stops first, because OpenAL does not change the buffer of a playing source. Detaching the buffer
// lets it be deleted later.
void OpenAlOutput::release(Voice& voice) const {
    alSourceStop(voice.id);
    alSourcei(voice.id, AL_BUFFER, 0);
    voice.owner.reset();
    voice.clip = nullptr;
    voice.oneShot = false;
}

void OpenAlOutput::play(const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    // Comes before the voice is chosen, since replacing a stale buffer can release voices.
    unsigned buffer = bufferFor(clip);
    if (!buffer) return;
    Voice* voice = oneShot ? nullptr : ownVoice(source);
    if (voice)
        release(*voice);
    else
        voice = acquire();
    if (!voice) return;
    voice->owner = &source;
    voice->clip = &clip;
    voice->volumeScale = volumeScale;
    voice->oneShot = oneShot;
    // A running count rather than a time, so sounds started in the same frame still have an order
    // for acquire().
    voice->startedAt = ++plays_;
    alSourcei(voice->id, AL_BUFFER, static_cast<ALint>(buffer));
    apply(*voice, source);
    alSourcePlay(voice->id);
}

void OpenAlOutput::resume(const AudioSource& source, const AudioClip& clip, float atSeconds) {
    play(source, clip, 1.0f, false);
    // Looks the voice up again because play() may have failed to get one.
    if (Voice* voice = ownVoice(source)) alSourcef(voice->id, AL_SEC_OFFSET, std::max(atSeconds, 0.0f));
}

// Ends the source's one-shots as well as its own clip.
void OpenAlOutput::stop(const AudioSource& source) {
    for (Voice& v : voices_)
        if (inUse(v) && v.owner.get() == &source) release(v);
}

void OpenAlOutput::update() {
    for (Voice& v : voices_) {
        if (!inUse(v)) continue;
        const AudioSource* source = v.owner.get();
        // Starting from AL_STOPPED means a failed query frees the voice instead of holding it
        // forever.
        ALint state = AL_STOPPED;
        alGetSourcei(v.id, AL_SOURCE_STATE, &state);
        // The game clock decides when a source's own clip is over; the device decides for one-shots.
        bool over = !source || state == AL_STOPPED || (!v.oneShot && !source->playingClip());
        if (over)
            release(v);
        else
            apply(v, *source);
    }
}

std::vector<OpenAlOutput::VoiceState> OpenAlOutput::voicesOf(const AudioSource& source) const {
    std::vector<VoiceState> out;
    for (const Voice& v : voices_) {
        if (!inUse(v) || v.owner.get() != &source) continue;
        VoiceState s;
        ALint state = AL_STOPPED, looping = AL_FALSE;
        alGetSourcei(v.id, AL_SOURCE_STATE, &state);
        alGetSourcei(v.id, AL_LOOPING, &looping);
        alGetSourcef(v.id, AL_GAIN, &s.gain);
        alGetSourcef(v.id, AL_PITCH, &s.pitch);
        alGetSourcef(v.id, AL_SEC_OFFSET, &s.offset);
        s.playing = state == AL_PLAYING;
        s.looping = looping == AL_TRUE;
        s.oneShot = v.oneShot;
        out.push_back(s);
    }
    return out;
}

size_t OpenAlOutput::voicesInUse() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return inUse(v); }));
}

}  // namespace vb
