#pragma once
// Where the game's assets are: --assets-dir when given; else beside the program, as installed
// (PREFIX/bin/velbrook with PREFIX/share/velbrook/assets) or unpacked (assets/ next to the binary);
// else the source tree the program was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace vb {

// Nullopt, with the reason, when --assets-dir names no assets folder or none is found.
std::optional<std::filesystem::path> findAssetsFolder(const std::string& asked, std::string& error);

// A folder that holds the game's assets (it has scenes/build.json).
bool isAssetsFolder(const std::filesystem::path& dir);

}  // namespace vb
