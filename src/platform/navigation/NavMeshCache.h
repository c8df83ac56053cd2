#pragma once
// Built navigation meshes kept on disk under the data folder, named by a hash of everything the
// build reads (geometry, areas, settings), so an unchanged scene loads its mesh instead of building.
// A file that fails its checksum or does not fit the format counts as damaged.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/navigation/NavMeshBuilder.h"

namespace vb {

class NavMeshCache {
public:
    static uint64_t hash(const NavMeshInput& input, const NavMeshBuildSettings& settings);
    static std::filesystem::path fileFor(const std::filesystem::path& dataDir, uint64_t hash);

    enum class Load { Missing, Loaded, Damaged };
    static Load load(const std::filesystem::path& file, uint64_t hash, NavMeshData& out, std::string& why);
    // Written to a temporary name first, so a crash never leaves half a file under the real one.
    static bool save(const std::filesystem::path& file, uint64_t hash, const NavMeshData& data,
                     std::string& why);
};

}  // namespace vb
