/*
 * Simulates the particles of one emitter and hands them to the renderer. The look is copied from a
 * named effect into settings, which spawning, motion and drawing then read. play() starts a cycle
 * with a burst, onFrame moves and retires particles before adding new ones, and appendParticles
 * turns the living ones into instances. Activation puts the emitter on the render system's list
 * and deactivation takes it off.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"

namespace vb {

namespace {

// A scene names an effect that must exist, so a typo stops the load instead of showing nothing.
std::string checkEffect(const std::string& name) {
    // An empty return means the value is accepted, and an emitter without an effect name is valid.
    if (name.empty()) return {};
    std::string why;
    std::string path = ParticleEffect::pathOf(name, why);
    if (path.empty()) return why;
    // Without a current engine there are no assets to look in, so only the form of the name is
    // checked.
    if (Engine* e = Engine::currentOrNull()) {
        Asset<ParticleEffect> found = e->assets().load<ParticleEffect>(path, why);
        if (!found) return "effect \"" + name + "\": " + why;
    }
    return {};
}

}  // namespace

void ParticleEmitter::describe(TypeInfo<ParticleEmitter>& t) {
    t.field("effect", &ParticleEmitter::effect, checkEffect)
        .field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("loop", &ParticleEmitter::loop)
        .field("settings", &ParticleEmitter::settings)
        .method("Play", &ParticleEmitter::Play)
        .method("Stop", &ParticleEmitter::Stop)
        .method("Clear", &ParticleEmitter::Clear)
        .method("Emit", &ParticleEmitter::Emit);
}

// Each emitter has its own generator so smoke never shifts the game's shared random sequence.
void ParticleEmitter::onCreate() {
    // Mixing in the slot gives emitters in different slots different sequences, yet the same slot
    // repeats its own.
    random_.reseed(0x9e3779b97f4a7c15ull ^ slot());
    if (!effect.empty()) useEffect(effect);
}

// On failure both the effect name and the settings stay as they were. On success settings is a
// copy, so tuning one emitter leaves the cached effect alone.
bool ParticleEmitter::useEffect(std::string_view name) {
    std::string error;
    Asset<ParticleEffect> found = ParticleEffect::find(engine().assets(), name, error);
    if (!found) {
        Log::line("ParticleEmitter on \"" + entity().name() + "\": " + error);
        return false;
    }
    effect = std::string(name);
    settings = *found;
    return true;
}

void ParticleEmitter::onActivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->emitters.add(this);
    if (playOnAwake) play();
}

void ParticleEmitter::onDeactivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->emitters.remove(this);
}

// Restarts the cycle but keeps living particles, which still count towards the cap when the burst
// is emitted.
void ParticleEmitter::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    emit(settings.burst);
}

void ParticleEmitter::stop() {
    playing_ = false;
}

void ParticleEmitter::clear() {
    particles_.clear();
}

// Works while stopped too. Requests beyond maxParticles are dropped, not queued, and a count of
// zero or less does nothing.
void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) spawn();
}

void ParticleEmitter::spawn() {
    // A direction in the cone: pick the angle off the axis by area so the cone fills evenly.
    float half = glm::radians(std::clamp(settings.spread, 0.0f, 180.0f));
    // With a spread of 60 degrees the cosine runs from 1 down to 0.5, so a draw of 0.5 gives 0.75,
    // about 41 degrees off the axis.
    float cosOff = 1.0f - random_.value() * (1.0f - std::cos(half));
    float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
    float around = random_.range(0.0f, 6.2831853f);
    Vec3 local(sinOff * std::cos(around), sinOff * std::sin(around), cosOff);
    Vec3 direction = transform().rotation() * local;
    float speed = settings.speed * (1.0f - std::clamp(settings.speedVariation, 0.0f, 1.0f) * random_.value());
    float life =
        settings.lifetime * (1.0f - std::clamp(settings.lifetimeVariation, 0.0f, 1.0f) * random_.value());
    // The floor on life keeps age / life finite in sizeAt and colorAt.
    particles_.push_back({transform().position(), direction * speed, 0.0f, std::max(life, 1e-3f)});
}

void ParticleEmitter::onFrame() {
    float dt = Time::deltaTime();
    Vec3 pull(0.0f, -9.81f * settings.gravity, 0.0f);
    // Clamped at zero so that strong drag or a long frame stops a particle instead of reversing
    // it.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + pull * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    // Carries the fraction over: 10 a second at 0.25 s owes 2.5, so this frame emits 2 and the
    // next 3.
    owed_ += settings.rate * dt;
    int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    emit(due);
    cycleTime_ += dt;
    float duration = std::max(settings.duration, 1e-3f);
    if (cycleTime_ < duration) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    // Keeps the overshoot so cycles don't drift. A frame longer than several cycles still starts
    // one burst.
    cycleTime_ = std::fmod(cycleTime_, duration);
    emit(settings.burst);
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    return settings.size + (settings.endSize - settings.size) * (p.age / p.life);
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    return Color::lerp(settings.color, settings.endColor, p.age / p.life);
}

void ParticleEmitter::appendParticles(std::vector<ParticleInstance>& out) const {
    for (const Particle& p : particles_) {
        Color c = colorAt(p);
        out.push_back({Vec4(p.position, sizeAt(p)), Vec4(c.r, c.g, c.b, c.a)});
    }
}

}  // namespace vb
