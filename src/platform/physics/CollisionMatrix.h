#pragma once
// Which layers collide with which. All pairs do unless ignored; assets/config/layers.json may list
// pairs to ignore by layer name: "ignore": [["Player", "Ragdoll"], ...].
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vb {

class Layers;

class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(0xffffffffu); }
    bool collides(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
    uint32_t mask(int layer) const { return rows_[layer & 31]; }
    void ignore(int a, int b, bool ignored = true);

    // Reads the "ignore" key of a layers file (none is fine). On a bad entry, error names it and
    // the matrix keeps the pairs read before it.
    bool load(const nlohmann::json& file, const Layers& layers, const std::string& fileName,
              std::string& error);

private:
    std::array<uint32_t, 32> rows_;
};

}  // namespace vb
