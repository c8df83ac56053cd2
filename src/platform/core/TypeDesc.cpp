/*
 * Finds fields and methods by exact name with a linear scan, giving the first match or null, and
 * names argument kinds.
 */
#include "platform/core/TypeDesc.h"

namespace vb {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
    }
    return "?";
}

ArgKind argKindOf(const Arg& arg) {
    // Works only while ArgKind lists its values in the same order as the alternatives of Arg.
    return static_cast<ArgKind>(arg.index());
}

const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

}  // namespace vb
