#pragma once
// Small, fixed noise generator (xorshift) for the sound and music generators, so their clips never change
// between runs or machines.
#include <cstdint>

namespace synth {

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

}  // namespace synth
