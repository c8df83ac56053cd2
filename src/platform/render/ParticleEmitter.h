#pragma once
// Simple billboard particles: emitted at a rate and in bursts into a cone around the entity's forward,
// they fly, fall with gravity, grow or shrink and fade over their lifetime. They move with the game clock,
// so a paused game holds its smoke still.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/render/LiveList.h"

namespace vb {

class ParticleEmitter : public Component, public Listed {
public:
    static void describe(TypeInfo<ParticleEmitter>& t);

    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;  // one cycle; a burst starts every cycle
    float rate = 10.0f;     // particles a second while playing
    int burst = 0;
    float lifetime = 1.0f;
    float speed = 2.0f;
    float spread = 25.0f;  // half-angle of the cone, degrees
    float size = 0.3f;
    float endSize = 0.3f;
    Color color = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // multiples of the earth's pull
    int maxParticles = 300;
    bool additive = false;
    Asset<Texture> texture;  // none: a soft round dot

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };

    void play();
    void stop();  // no new particles; those alive fly on
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;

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
