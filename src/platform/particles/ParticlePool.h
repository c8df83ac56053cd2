#pragma once
// One-shot effects (a spark where a bullet lands, a puff of dust under a falling body) come from a
// pool of emitters, so a busy fight neither creates nor destroys entities. An emitter returns to the
// pool once its last particle has died; when every pooled one is busy the oldest is taken over.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace vb {

class ParticleEmitter;

class ParticlePool : public System {
public:
    static constexpr size_t kMaxEmitters = 96;

    explicit ParticlePool(Engine& engine) : System(engine) {}

    // Plays the effect once at the point, its cone along the normal; null if the effect is unknown.
    ParticleEmitter* spawn(std::string_view effect, const Vec3& position, const Vec3& normal);
    size_t size() const { return emitters_.size(); }

private:
    ParticleEmitter* freeEmitter();

    std::vector<Ref<ParticleEmitter>> emitters_;
    size_t nextTaken_ = 0;           // the oldest, when all are busy
    std::set<std::string> refused_;  // unknown effects, named in the log once each
};

namespace particles {

// The game's way in: vb::particles::spawn(engine(), "sparks", hit.point, hit.normal).
ParticleEmitter* spawn(Engine& scene, std::string_view effect, Vec3 position, Vec3 normal = math::up());

}  // namespace particles
}  // namespace vb
