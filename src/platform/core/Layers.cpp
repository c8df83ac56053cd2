/*
 * Turns a JSON map of layer numbers to names into a fixed table and answers lookups in both
 * directions, plus bit masks. load reads the file and passes its text to parse, which replaces the
 * table only after every entry has passed.
 */
#include "platform/core/Layers.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace vb {

bool Layers::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return parse(text.str(), file.string(), error);
}

bool Layers::parse(std::string_view text, const std::string& shownName, std::string& error) {
    // Filled as a copy, so a bad entry halfway leaves names_ alone; numbers the file omits keep
    // their names.
    auto names = names_;
    try {
        auto j = nlohmann::json::parse(text);
        const auto& list = j.at("layers");
        if (!list.is_object()) throw std::invalid_argument("\"layers\" must map numbers to names");
        for (auto it = list.begin(); it != list.end(); ++it) {
            size_t used = 0;
            // stoi alone would accept a leading space or sign, hence the digit test. "5x" stops
            // with used at 1 of 2 and is refused; a number too big for int throws into the catch
            // below.
            int index = it.key().empty() || !std::isdigit(static_cast<unsigned char>(it.key()[0]))
                            ? -1
                            : std::stoi(it.key(), &used);
            if (used != it.key().size() || index < 0 || index >= kCount || !it.value().is_string()) {
                error = shownName + ": layer \"" + it.key() + "\" must be 0..31 with a name";
                return false;
            }
            names[index] = it.value().get<std::string>();
        }
    } catch (const std::exception& e) {
        error = shownName + ": " + e.what();
        return false;
    }
    names_ = std::move(names);
    return true;
}

int Layers::layer(std::string_view name) const {
    // On duplicate names the lowest number wins; an empty name finds nothing.
    for (int i = 0; i < kCount; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

const std::string& Layers::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // Unknown names add no bit; "Default" at 0 with "UI" at 5 gives 1 + 32 = 33.
    for (auto n : names)
        if (int l = layer(n); l >= 0) m |= 1u << l;
    return m;
}

void Layers::set(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

Layers& Layers::current() {
    return Engine::current().layers();
}

}  // namespace vb
