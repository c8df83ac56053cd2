/*
 * Edits the symmetric table of layer pairs, one 32-bit row per layer, and fills it from parsed
 * JSON. load turns each pair of names into layer numbers and hands them to ignore, which writes
 * both halves so that lookups agree in either order.
 */
#include "platform/physics/CollisionMatrix.h"

#include <nlohmann/json.hpp>

#include "platform/core/Layers.h"

namespace vb {

void CollisionMatrix::ignore(int a, int b, bool ignored) {
    // Masking keeps the row index and the shift count within 0 to 31; layer 33 would wrap to 1.
    a &= 31;
    b &= 31;
    if (ignored) {
        // Ignoring 8 and 15 clears bit 15 of row 8 and bit 8 of row 15.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    } else {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    }
}

bool CollisionMatrix::load(const nlohmann::json& file, const Layers& layers, const std::string& fileName,
                           std::string& error) {
    if (!file.is_object() || !file.contains("ignore")) return true;
    const auto& list = file["ignore"];
    if (!list.is_array()) {
        error = fileName + ": \"ignore\" must be a list of layer name pairs";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& pair = list[i];
        std::string where = fileName + ": \"ignore\"[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            error = where + " must be a pair of layer names";
            return false;
        }
        int a = layers.layer(pair[0].get<std::string>());
        int b = layers.layer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            // When both names are unknown, the message gives the first.
            error = where + ": no layer is named \"" + pair[a < 0 ? 0 : 1].get<std::string>() + "\"";
            return false;
        }
        ignore(a, b);
    }
    return true;
}

}  // namespace vb
