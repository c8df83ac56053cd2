#pragma once
// The look and motion of one kind of particles, kept as data in assets/particles/<name>.json so an
// artist tunes smoke without a build. Every key is optional; what is left out keeps the value below.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Codec.h"
#include "platform/math/Color.h"

namespace vb {

struct ParticleEffect {
    float duration = 1.0f;  // one cycle; a burst starts every cycle
    float rate = 10.0f;     // particles a second while playing
    int burst = 0;
    float lifetime = 1.0f;
    float lifetimeVariation = 0.0f;  // each particle lives this part shorter, at random
    float speed = 2.0f;
    float speedVariation = 0.0f;  // each particle flies this part slower, at random
    float spread = 25.0f;         // half-angle of the cone around the emitter's forward, degrees
    float size = 0.3f;
    float endSize = 0.3f;
    Color color = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // multiples of the earth's pull; negative rises like hot smoke
    float drag = 0.0f;     // share of the speed lost each second
    int maxParticles = 300;
    bool additive = false;
    Asset<Texture> texture;  // none: a soft round dot

    static void describe(RecordInfo<ParticleEffect>& r);
    static std::shared_ptr<const ParticleEffect> loadAsset(const AssetRequest& request, std::string& error);

    // Where the effect of that name lives, or "" with the reason when the name cannot be one.
    static std::string pathOf(std::string_view name, std::string& why);
    // The named effect from the cache; empty (with the reason) when it is missing or broken.
    static Asset<ParticleEffect> find(AssetCache& cache, std::string_view name, std::string& error);
};

}  // namespace vb
