#pragma once
// Billboard particles: emitted at a rate and in bursts into a cone around the entity's forward, they
// fly, fall (or rise) with gravity, slow with drag, grow or shrink and fade over their lifetime. The look
// is the named effect (assets/particles/<effect>.json); an emitter without one uses its own settings.
// Particles move with the game clock, so a paused game holds its smoke still.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/ParticleSource.h"

namespace vb {

class ParticleEmitter : public Component, public ParticleSource {
public:
    static void describe(TypeInfo<ParticleEmitter>& t);

    std::string effect;  // "smoke", "sparks", ...; empty: settings as given
    bool playOnAwake = true;
    bool loop = true;
    ParticleEffect settings;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };

    // Takes the look of the named effect; false, with a line naming the entity, if there is none.
    bool useEffect(std::string_view name);
    void play();
    void stop();  // no new particles; those alive fly on
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;

    bool hasParticles() const override { return !particles_.empty(); }
    const Asset<Texture>& particleTexture() const override { return settings.texture; }
    bool additiveBlend() const override { return settings.additive; }
    void appendParticles(std::vector<ParticleInstance>& out) const override;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

private:
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }
    void Emit(int count) { emit(count); }
    void spawn();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried between frames
};

}  // namespace vb
