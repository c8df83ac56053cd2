/*
 * Renders a value as text through overloads picked at compile time from the value's type.
 * Composite values are built from simpler ones: the math and color types pass their components to
 * a shared number-list helper, and a vector calls the overload for its element type. The registry
 * is handed through all of them so that such calls look alike, but only the enum overload looks
 * anything up in it.
 */
#pragma once
// A field's value as an author would write it, for `--list-types`: numbers, quoted strings, vectors as
// lists, enums by name, references and assets as what they point at.
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace vb::codec {

inline std::string text(float v, const Registry&) {
    char buffer[32];
    // %g keeps up to six significant digits and drops trailing zeros, so 0.1f prints as 0.1 and
    // 2.0f as 2.
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}
inline std::string text(bool v, const Registry&) {
    return v ? "true" : "false";
}
inline std::string text(int v, const Registry&) {
    return std::to_string(v);
}
inline std::string text(const std::string& v, const Registry&) {
    return "\"" + v + "\"";
}
inline std::string numbers(std::initializer_list<float> values, const Registry& r) {
    std::string out = "[";
    // The opening bracket already makes the size 1, so the first number gets no comma: 1 and 0.5
    // become "[1, 0.5]".
    for (float v : values) out += (out.size() > 1 ? ", " : "") + text(v, r);
    return out + "]";
}
inline std::string text(const Vec2& v, const Registry& r) {
    return numbers({v.x, v.y}, r);
}
inline std::string text(const Vec3& v, const Registry& r) {
    return numbers({v.x, v.y, v.z}, r);
}
inline std::string text(const Quat& v, const Registry& r) {
    return numbers({v.x, v.y, v.z, v.w}, r);
}
inline std::string text(const Color& v, const Registry& r) {
    return numbers({v.r, v.g, v.b, v.a}, r);
}
template <class E>
requires std::is_enum_v<E> std::string text(const E& v, const Registry& r) {
    // The first entry with a matching value wins; an enum the registry does not know, or a value
    // without an entry, falls through to its number.
    if (const EnumDesc* e = r.enumOf(typeid(E)))
        for (const auto& [name, value] : e->entries)
            if (value == int(v)) return "\"" + name + "\"";
    return std::to_string(int(v));
}
template <class T>
std::string text(const Ref<T>& v, const Registry&) {
    return v ? "(set)" : "none";
}
template <class T>
std::string text(const Asset<T>& v, const Registry&) {
    return v.path().empty() ? "none" : "\"" + v.path() + "\"";
}
template <class... A>
std::string text(const SceneEventT<A...>& v, const Registry&) {
    return v.calls.empty() ? "[]" : std::to_string(v.calls.size()) + " calls";
}
// Records and anything else without its own text: the author reads the field's kind instead.
template <class V>
requires(!std::is_enum_v<V> && !std::is_arithmetic_v<V>) std::string text(const V&, const Registry&) {
    return "{}";
}
template <class V>
std::string text(const std::vector<V>& list, const Registry& r) {
    std::string out = "[";
    for (const V& item : list) out += (out.size() > 1 ? ", " : "") + text(item, r);
    return out + "]";
}

}  // namespace vb::codec
