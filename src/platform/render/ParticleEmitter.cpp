/*
 * Simulates one emitter's particles on the game clock. Activation puts the emitter on the render
 * system's list and may start it; play() resets the cycle and fires the first burst, and onFrame()
 * then moves, retires and adds particles. New particles pass through emit(), which enforces the
 * cap, to spawn(), which sets position and velocity once. Later changes to speed, spread or
 * lifetime therefore leave flying particles alone, while size and colour are worked out from age
 * when asked for.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"

namespace vb {

void ParticleEmitter::describe(TypeInfo<ParticleEmitter>& t) {
    // The capitalised method names are bound to private forwarders, so callers by name and callers
    // in C++ run the same code.
    t.field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("loop", &ParticleEmitter::loop)
        .field("duration", &ParticleEmitter::duration)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("size", &ParticleEmitter::size)
        .field("endSize", &ParticleEmitter::endSize)
        .field("color", &ParticleEmitter::color)
        .field("endColor", &ParticleEmitter::endColor)
        .field("gravity", &ParticleEmitter::gravity)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("additive", &ParticleEmitter::additive)
        .field("texture", &ParticleEmitter::texture)
        .method("Play", &ParticleEmitter::Play)
        .method("Stop", &ParticleEmitter::Stop)
        .method("Clear", &ParticleEmitter::Clear)
        .method("Emit", &ParticleEmitter::Emit);
}

// Each emitter has its own generator so smoke never shifts the game's shared random sequence.
void ParticleEmitter::onCreate() {
    // Mixing in the slot gives emitters in different slots different seeds, and the same slot the
    // same sequence again.
    random_.reseed(0x9e3779b97f4a7c15ull ^ slot());
}

void ParticleEmitter::onActivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->emitters.add(this);
    if (playOnAwake) play();
}

void ParticleEmitter::onDeactivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->emitters.remove(this);
}

void ParticleEmitter::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    emit(burst);
}

void ParticleEmitter::stop() {
    playing_ = false;
}

void ParticleEmitter::clear() {
    particles_.clear();
}

// Particles beyond maxParticles are dropped, not postponed, and a zero or negative count does
// nothing.
void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleEmitter::spawn() {
    // A direction in the cone: pick the angle off the axis by area so the cone fills evenly.
    float half = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // Even steps in the cosine cover even areas of the sphere. With spread 180 the cosine runs
    // from 1 to -1, the full sphere; with 0 it stays 1, straight along local +Z.
    float cosOff = 1.0f - random_.value() * (1.0f - std::cos(half));
    float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
    float around = random_.range(0.0f, 6.2831853f);
    Vec3 local(sinOff * std::cos(around), sinOff * std::sin(around), cosOff);
    Vec3 direction = transform().rotation() * local;
    // A lifetime above zero keeps age / life in sizeAt() and colorAt() from dividing by zero.
    float life = std::max(lifetime, 1e-3f);
    particles_.push_back({transform().position(), direction * speed, 0.0f, life});
}

void ParticleEmitter::onFrame() {
    float dt = Time::deltaTime();
    Vec3 pull(0.0f, -9.81f * gravity, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under the cap in the same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    // At rate 10 and 0.05 s a frame owes 0.5, so one particle comes every second frame instead of
    // none ever.
    owed_ += rate * dt;
    int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    emit(due);
    cycleTime_ += dt;
    if (cycleTime_ < std::max(duration, 1e-3f)) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    // Keeping the overshoot holds the rhythm: 0.53 s into a 0.5 s cycle, the next one starts at
    // 0.03.
    cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
    emit(burst);
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    return size + (endSize - size) * (p.age / p.life);
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    return Color::lerp(color, endColor, p.age / p.life);
}

}  // namespace vb
