#pragma once
// What a component type says about itself: name, factory, configuration fields and callable methods.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vb {

class Component;
class LoadContext;
class Registry;

using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind kind);
ArgKind argKindOf(const Arg& arg);

struct MethodDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct FieldDesc {
    std::string name;
    std::string kind;  // "int", "list<vec3>", "ref<RigidBody>", ...
    // Reads a JSON value into the field of target; with no target it only checks the value.
    std::function<bool(const nlohmann::json&, LoadContext&, Component* target)> read;
    std::function<void(Component&)> reset;  // a property's default, through its setter; may be empty
    std::function<std::string(const Component&, const Registry&)> show;  // the value as a file writes it
};

struct EnumDesc {
    std::string name;
    std::vector<std::pair<std::string, int>> entries;
};

struct TypeDesc {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Component*)> isA;           // "is this component one of mine"
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    std::function<void(Component&)> afterLoad;  // once all fields of the entity are set; may be empty
    uint32_t steps = 0;
    int order = 0;  // lower runs earlier among components of one scene

    const FieldDesc* field(std::string_view n) const;
    const MethodDesc* method(std::string_view n) const;
};

}  // namespace vb
