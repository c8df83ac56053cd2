#pragma once
// Seedable random numbers. The engine seeds the shared generator at start so every run repeats.
#include <cstdint>

#include "platform/math/Math.h"

namespace vb {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t nextU32();
    int range(int minInclusive, int maxExclusive);        // returns min when the range is empty
    float range(float minInclusive, float maxInclusive);  // both ends can come out
    float value();                                        // [0, 1], both ends included
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();

    // The game-wide generator.
    static Random& shared();

private:
    uint64_t state_[2] = {};
};

}  // namespace vb
