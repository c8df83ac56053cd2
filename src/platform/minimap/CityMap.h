#pragma once
// The ground plan of the city the minimap draws, as the city generator writes it (city/map.json):
//   {"bounds": [minX, minZ, maxX, maxZ],
//    "roads": [{"a": [x, z], "b": [x, z], "width": m}],
//    "blocks": [{"min": [x, z], "max": [x, z], "kind": "buildings" | "park" | "plaza"}],
//    "buildings": [{"min": [x, z], "max": [x, z], "height": m}]}
// Plan points are (x, z) in world metres.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace vb {

enum class BlockKind { Buildings, Park, Plaza };

struct CityMap {
    struct Road {
        Vec2 a, b;
        float width;
    };
    struct Block {
        Vec2 min, max;
        BlockKind kind;
    };
    struct Building {
        Vec2 min, max;
        float height;
    };

    Vec2 boundsMin{0.0f}, boundsMax{0.0f};
    std::vector<Road> roads;
    std::vector<Block> blocks;
    std::vector<Building> buildings;

    // False with a line that names the file, the entry and the key at fault.
    static bool parse(std::string_view text, const std::string& name, CityMap& out, std::string& error);
    static std::shared_ptr<const CityMap> loadAsset(const AssetRequest& request, std::string& error);
};

}  // namespace vb
