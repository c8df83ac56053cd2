#pragma once
// What a field reader sees while a scene or template file is checked or built: the entities of that
// file (by id, within the current template scope), the registry and the asset cache.
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class Entity;
class AssetCache;
class Registry;
struct TypeDesc;

class LoadContext {
public:
    LoadContext(Registry& registry, AssetCache& assets) : registry(registry), assets(assets) {}
    virtual ~LoadContext() = default;

    virtual bool hasEntity(std::string_view id) const = 0;
    virtual std::vector<const TypeDesc*> componentTypes(std::string_view id) const = 0;
    virtual Entity* entity(std::string_view id) const = 0;  // null while only checking

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    Registry& registry;
    AssetCache& assets;
    std::string error;  // why the last read failed
};

}  // namespace vb
