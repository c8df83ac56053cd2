#pragma once
// Anything that has billboard particles to draw. The renderer keeps the live ones and batches their
// particles by texture and blend, so a hundred puffs of smoke cost one draw call.
#include <vector>

#include "platform/core/Asset.h"
#include "platform/render/FramePlan.h"
#include "platform/render/LiveList.h"

namespace vb {

class ParticleSource : public Listed {
public:
    virtual ~ParticleSource() = default;

    virtual bool hasParticles() const = 0;
    virtual const Asset<Texture>& particleTexture() const = 0;  // none: a soft round dot
    virtual bool additiveBlend() const = 0;
    virtual void appendParticles(std::vector<ParticleInstance>& out) const = 0;
};

}  // namespace vb
