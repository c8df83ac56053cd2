#include "platform/core/Layers.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace vb {

bool Layers::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        const auto& list = j.at("layers");
        for (auto it = list.begin(); it != list.end(); ++it) {
            int index = std::stoi(it.key());
            if (index < 0 || index >= kCount || !it.value().is_string()) {
                error = file.string() + ": layer \"" + it.key() + "\" must be 0..31 with a name";
                return false;
            }
            names_[index] = it.value().get<std::string>();
        }
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

int Layers::layer(std::string_view name) const {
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
    for (auto n : names)
        if (int l = layer(n); l >= 0) m |= 1u << l;
    return m;
}

void Layers::set(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

Layers& Layers::current() { return Engine::current().layers(); }

}  // namespace vb
