#pragma once
// Int sums of the stored counters.
#include <cstdint>
#include <limits>

namespace state_math {

// Balances stop at the ends of the int range: a wrapped sum would turn a large balance negative and
// the clamp that follows would then wipe it out.
inline int saturatingAdd(int a, int b) {
    int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace state_math
