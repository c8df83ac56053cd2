/*
 * Looks up registered component types by name or C++ type, and enums by type. Lookups share the
 * lock, so they can run together but not while a type or enum is being added; a miss gives null.
 */
#include "platform/core/Registry.h"

#include "platform/core/System.h"

namespace vb {

Registry::Registry() = default;
Registry::~Registry() = default;

const TypeDesc* Registry::find(std::string_view name) const {
    std::shared_lock lock(mutex_);
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* Registry::find(const std::type_info& type) const {
    std::shared_lock lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumDesc* Registry::enumOf(const std::type_info& type) const {
    std::shared_lock lock(mutex_);
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeDesc*> Registry::types() const {
    std::shared_lock lock(mutex_);
    std::vector<const TypeDesc*> out;
    // Registration order; the pointers stay valid as the registry grows, since each description
    // has its own allocation.
    for (auto& t : owned_) out.push_back(t.get());
    return out;
}

}  // namespace vb
