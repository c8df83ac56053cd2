#pragma once
// Layer names 0..31, read from assets/config/layers.json.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vb {

class Layers {
public:
    static constexpr int kCount = 32;
    bool load(const std::filesystem::path& file, std::string& error);
    // {"layers": {"0": "Default", "5": "UI", ...}}; on failure nothing changes.
    bool parse(std::string_view text, const std::string& shownName, std::string& error);
    int layer(std::string_view name) const;  // -1 when no layer has that name
    const std::string& name(int layer) const;
    uint32_t mask(std::initializer_list<std::string_view> names) const;
    void set(int layer, std::string name);

    static Layers& current();  // the running engine's layers

private:
    std::array<std::string, kCount> names_{"Default"};
};

}  // namespace vb
