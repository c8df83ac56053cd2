/*
 * Picks the folder the game loads its assets from. A folder named by the user is tested alone and
 * refused with a reason if it fails; otherwise candidate folders are built in order of preference
 * and the first to pass the same test wins.
 */
#include "app/AssetsFolder.h"

#include <system_error>
#include <vector>

#include "platform/core/SourceTree.h"

namespace vb {

bool isAssetsFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload gives false instead of throwing when the path is absent or
    // unreadable.
    return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
}

std::optional<std::filesystem::path> findAssetsFolder(const std::string& asked, std::string& error) {
    if (!asked.empty()) {
        // A wrong --assets-dir ends the search here, so other assets are not loaded in its place.
        if (isAssetsFolder(asked)) return std::filesystem::path(asked);
        error = "--assets-dir: \"" + asked + "\" holds no game assets (no scenes/build.json)";
        return std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    // If the link cannot be read, both places beside the program are left out and the source tree
    // is still tried.
    if (auto self = std::filesystem::read_symlink("/proc/self/exe", ec); !ec) {
        auto bin = self.parent_path();
        // For /usr/bin/velbrook, bin is /usr/bin and this gives /usr/share/velbrook/assets.
        candidates.push_back(bin.parent_path() / "share" / "velbrook" / "assets");
        candidates.push_back(bin / "assets");
    }
    candidates.push_back(sourceTree() / "assets");
    for (const auto& dir : candidates)
        if (isAssetsFolder(dir)) return dir;
    error = "Cannot find the game's assets; name their folder with --assets-dir DIR";
    return std::nullopt;
}

}  // namespace vb
