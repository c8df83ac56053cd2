/*
 * Turns a JSON value into text by recursion, keeping whatever fits on one line and breaking larger
 * arrays and objects into one child per line, and rounds numbers to a set number of decimals.
 */
#include "JsonText.h"

#include <cmath>

namespace humanoid {

namespace {
constexpr size_t kInlineWidth = 110;

void write(const Json& value, int indent, std::string& out) {
    std::string flat = value.dump();
    // The width counts indent and value, not the key before it or the comma after.
    if (flat.size() + static_cast<size_t>(indent) <= kInlineWidth || !value.is_structured() ||
        value.empty()) {
        out += flat;
        return;
    }
    const bool object = value.is_object();
    std::string pad(static_cast<size_t>(indent + 2), ' ');
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // Dumping the key as a JSON string quotes and escapes it.
        if (object) out += Json(it.key()).dump() + ": ";
        write(*it, indent + 2, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
}
}  // namespace

std::string jsonText(const Json& value) {
    std::string out;
    write(value, 0, out);
    out += "\n";
    return out;
}

// Halves round away from zero; rounded(-0.0004, 3) goes through -0.4 to negative zero, which
// compares equal to 0.0.
double rounded(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double r = std::round(value * scale) / scale;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

}  // namespace humanoid
