/*
 * Expands one seed into two state words and derives every result from nextU32. Integers, points in
 * the sphere and points in the circle redraw until a candidate fits, so one call may use up
 * several raw numbers. A repeatable run therefore needs the same calls with the same arguments in
 * the same order.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace vb {

static uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    // splitMix advances the local seed, so the second word differs from the first and the state
    // can't be all zero, which xorshift would never leave.
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
}

// xorshift128+: small, fast and identical on every platform.
uint32_t Random::nextU32() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the span of two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    // For a span of 3, limit is 4294967295, so just the topmost raw value is drawn again.
    do r = nextU32();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits fit a float exactly, and dividing by the largest of them makes 1 reachable.
    constexpr uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(nextU32() >> 8 & kSteps) / static_cast<float>(kSteps);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Redraws points too near the centre, where dividing by the length would be unstable or
        // divide by zero.
        if (len > 1e-4f) return p / len;
    }
}

Random& Random::shared() {
    static Random instance;
    return instance;
}

}  // namespace vb
