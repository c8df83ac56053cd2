/*
 * Plays one-shot effects on recycled emitters. The free function finds the engine's pool, whose
 * spawn picks an emitter, loads the look into it, places and turns it, and then plays it.
 */
#include "platform/particles/ParticlePool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/particles/ParticleEmitter.h"

namespace vb {

ParticleEmitter* ParticlePool::freeEmitter() {
    // Must come first, because the loops below dereference every remaining entry.
    std::erase_if(emitters_, [](const Ref<ParticleEmitter>& e) { return !e; });  // gone with a scene
    for (const Ref<ParticleEmitter>& e : emitters_)
        if (!e->isAlive()) return e.get();
    if (emitters_.size() < kMaxEmitters) {
        Entity& holder = engine().createEntity("Pooled Particles");
        auto& emitter = holder.addComponent<ParticleEmitter>();
        emitter.playOnAwake = false;
        emitter.loop = false;
        emitters_.push_back(Ref<ParticleEmitter>(&emitter));
        return &emitter;
    }
    // The counter wraps by modulo: with 96 emitters, takeover 97 lands on index 0 again.
    ParticleEmitter* oldest = emitters_[nextTaken_++ % emitters_.size()].get();
    oldest->clear();
    return oldest;
}

ParticleEmitter* ParticlePool::spawn(std::string_view effect, const Vec3& position, const Vec3& normal) {
    // A name that failed once is not tried again by this pool, even if its file appears later.
    if (refused_.count(std::string(effect))) return nullptr;
    ParticleEmitter* emitter = freeEmitter();
    if (!emitter->useEffect(effect)) {
        refused_.insert(std::string(effect));
        return nullptr;
    }
    // Normalizing a zero vector would divide by zero, so a missing normal means up.
    Vec3 along = glm::length(normal) > 1e-6f ? glm::normalize(normal) : math::up();
    emitter->transform().position(position);
    emitter->transform().rotation(math::fromToRotation(Vec3(0.0f, 0.0f, 1.0f), along));
    // Callers hold the returned pointer and may have turned looping on, which would keep the
    // emitter busy for good.
    emitter->loop = false;
    emitter->clear();
    emitter->play();
    return emitter;
}

namespace particles {

ParticleEmitter* spawn(Engine& scene, std::string_view effect, Vec3 position, Vec3 normal) {
    ParticlePool* pool = scene.system<ParticlePool>();
    if (!pool) {
        Log::line("particles: no pool in this engine; register the particle types to spawn \"" +
                  std::string(effect) + "\"");
        return nullptr;
    }
    return pool->spawn(effect, position, normal);
}

}  // namespace particles
}  // namespace vb
