/*
 * Maps C++ field types to JSON readers at compile time through overloads of codec::read. Lists,
 * records, enums, references, assets and events are templates that call back into the same
 * overload set, so nested types work without extra code. A record struct lists its fields once in
 * describe; RecordInfo keeps that list as type-erased readers, and the record reader looks up each
 * JSON key in it. Optional checks such as NonNegative and InRange run between reading a value and
 * storing it, and signal a problem by returning a non-empty string.
 */
#pragma once
// Readers from scene-file JSON into field values, one overload per field kind.
#include <cmath>
#include <concepts>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/LoadContext.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/TypeName.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace vb {

class Entity;
using json = nlohmann::json;

template <class R>
class RecordInfo;

// Any struct with a static describe that accepts a RecordInfo of itself is readable as a record;
// no registration is needed beyond that.
template <class R>
concept Record = requires(RecordInfo<R>& info) {
    R::describe(info);
};

std::string jsonTypeName(const json& j);

namespace codec {

bool read(const json& j, bool& v, LoadContext& c);
bool read(const json& j, int& v, LoadContext& c);
bool read(const json& j, float& v, LoadContext& c);
bool read(const json& j, std::string& v, LoadContext& c);
bool read(const json& j, Vec2& v, LoadContext& c);
bool read(const json& j, Vec3& v, LoadContext& c);
bool read(const json& j, Quat& v, LoadContext& c);
bool read(const json& j, Color& v, LoadContext& c);
bool read(const json& j, Ref<Entity>& v, LoadContext& c);
// By the names the engine's registry holds for that enum type.
bool readEnum(const json& j, int& v, const std::type_info& enumType, LoadContext& c);
// Finds the component named by j; with no target built yet (checking) only validates.
Component* readComponent(const json& j, const std::function<bool(const Component*)>& fits,
                         const std::string& wanted, LoadContext& c, bool& ok);
bool readCalls(const json& j, std::vector<SceneCall>& calls, int eventValues, ArgKind eventKind,
               LoadContext& c);

template <class E>
requires std::is_enum_v<E>
bool read(const json& j, E& v, LoadContext& c) {
    int value = 0;
    if (!readEnum(j, value, typeid(E), c)) return false;
    v = static_cast<E>(value);
    return true;
}

// The lambda lets the non-template readComponent test for T. Success can still leave v empty, for
// JSON null or an entity not yet built, and a failure clears v.
template <class T>
requires(std::is_base_of_v<Component, T>) bool read(const json& j, Ref<T>& v, LoadContext& c) {
    bool ok = true;
    Component* found = readComponent(
        j, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; }, kindNameOf<T>(), c, ok);
    v = found ? Ref<T>(dynamic_cast<T*>(found)) : Ref<T>();
    return ok;
}

// JSON null means no asset and succeeds. A failed load also leaves v empty, but passes the cache's
// message on to c.fail.
template <class T>
bool read(const json& j, Asset<T>& v, LoadContext& c) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_string()) return c.fail("expected an asset path, got " + jsonTypeName(j));
    std::string why;
    v = c.assets.load<T>(j.get_ref<const std::string&>(), why);
    return v ? true : c.fail(why);
}

// Declared ahead of their bodies because the templates below, and the codec::read calls in
// RecordInfo, find only overloads already declared; argument-dependent lookup does not search
// codec. A new field type needs its overload declared above those uses too.
template <class V>
bool read(const json& j, std::vector<V>& v, LoadContext& c);

template <Record R>
bool read(const json& j, R& v, LoadContext& c);

template <class... A>
bool read(const json& j, SceneEventT<A...>& v, LoadContext& c) {
    ArgKind kind = ArgKind::None;
    // For an event with one value, the fold yields a default value of that type, and its place in
    // Arg gives the kind. With no values or several, the kind stays None, so a method with a
    // parameter then needs a written argument.
    if constexpr (sizeof...(A) == 1) kind = argKindOf(Arg((A{}, ...)));
    return readCalls(j, v.calls, int(sizeof...(A)), kind, c);
}

template <class V>
bool read(const json& j, std::vector<V>& v, LoadContext& c) {
    if (!j.is_array()) return c.fail("expected a list, got " + jsonTypeName(j));
    // Filled aside and moved into v at the end, so a bad element leaves the old list alone.
    // Elements start default-constructed, and error prefixes nest: a bad first item in the third
    // inner list reads "[2]: [0]: ...".
    std::vector<V> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // std::vector<bool> hands out proxy objects that cannot bind to bool&, so the value passes
        // through a local.
        if constexpr (std::is_same_v<V, bool>) {
            bool b = false;
            if (!read(j[i], b, c)) return c.fail("[" + std::to_string(i) + "]: " + c.error);
            out[i] = b;
        } else {
            if (!read(j[i], out[i], c)) return c.fail("[" + std::to_string(i) + "]: " + c.error);
        }
    }
    v = std::move(out);
    return true;
}

}  // namespace codec

// Kind names for error messages and descriptions.
template <class V>
struct KindName {
    // Types not listed, records among them, come out as "value". Wrapper types use the
    // specialisations below, which recurse: a list of int gives "list<int>".
    static std::string get() {
        if constexpr (std::is_same_v<V, bool>)
            return "bool";
        else if constexpr (std::is_same_v<V, int>)
            return "int";
        else if constexpr (std::is_same_v<V, float>)
            return "float";
        else if constexpr (std::is_same_v<V, std::string>)
            return "string";
        else if constexpr (std::is_same_v<V, Vec2>)
            return "vec2";
        else if constexpr (std::is_same_v<V, Vec3>)
            return "vec3";
        else if constexpr (std::is_same_v<V, Quat>)
            return "rotation";
        else if constexpr (std::is_same_v<V, Color>)
            return "colour";
        else if constexpr (std::is_enum_v<V>)
            return "enum " + kindNameOf<V>();
        else
            return "value";
    }
};
template <class T>
struct KindName<Ref<T>> {
    static std::string get() { return "ref<" + kindNameOf<T>() + ">"; }
};
template <class T>
struct KindName<Asset<T>> {
    static std::string get() { return "asset"; }
};
template <class V>
struct KindName<std::vector<V>> {
    static std::string get() { return "list<" + KindName<V>::get() + ">"; }
};
template <class... A>
struct KindName<SceneEventT<A...>> {
    static std::string get() { return "event"; }
};

// A check for fields that must not be negative (prices, fines), for one number or each of a list.
struct NonNegative {
    template <class V>
    requires std::is_arithmetic_v<V> std::string operator()(const V& value) const {
        return value < V{} ? "must not be negative, got " + std::to_string(value) : std::string();
    }
    template <class V>
    std::string operator()(const std::vector<V>& list) const {
        // Stops at the first bad element and prefixes its index: {5, -2} gives "[1] must not be
        // negative, got -2". An empty list passes.
        for (size_t i = 0; i < list.size(); ++i)
            if (std::string why = (*this)(list[i]); !why.empty()) return "[" + std::to_string(i) + "] " + why;
        return {};
    }
};
inline constexpr NonNegative nonNegative{};

// A check for numbers that only make sense between two bounds (a camera's field of view in degrees).
struct InRange {
    double low, high;
    template <class V>
    requires std::is_arithmetic_v<V> std::string operator()(const V& value) const {
        // Both bounds are allowed. The test is written as "inside" so that NaN, which fails both
        // comparisons, is reported and not let through.
        if (double(value) >= low && double(value) <= high) return {};
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "must be between %g and %g, got %g", low, high, double(value));
        return buffer;
    }
};

// One field of a plain record (a struct with its own describe).
template <class R>
class RecordInfo {
public:
    struct Field {
        std::string name;
        std::function<bool(const json&, LoadContext&, R&)> read;
    };
    template <class V>
    RecordInfo& field(std::string name, V R::*member) {
        // Captures only the member pointer, so V is hidden behind Field::read and fields of
        // different types share one vector.
        fields.push_back({std::move(name), [member](const json& j, LoadContext& c, R& r) {
                              return codec::read(j, r.*member, c);
                          }});
        return *this;
    }
    template <class V, class Check>
    requires std::is_invocable_r_v<std::string, Check, const V&> RecordInfo& field(std::string name,
                                                                                   V R::*member,
                                                                                   Check check) {
        fields.push_back({std::move(name), [member, check](const json& j, LoadContext& c, R& r) {
                              // Reads into a temporary so that the record's member changes only
                              // after the check has passed.
                              V value{};
                              if (!codec::read(j, value, c)) return false;
                              if (std::string why = check(value); !why.empty()) return c.fail(why);
                              r.*member = std::move(value);
                              return true;
                          }});
        return *this;
    }
    // The table is built on first use and shared by later reads of R. Describing a field only
    // stores its reader, so a record may hold a list of its own type without endless recursion
    // here.
    static const RecordInfo& get() {
        static const RecordInfo info = [] {
            RecordInfo i;
            R::describe(i);
            return i;
        }();
        return info;
    }
    std::vector<Field> fields;
};

namespace codec {
template <Record R>
bool read(const json& j, R& v, LoadContext& c) {
    if (!j.is_object()) return c.fail("expected an object, got " + jsonTypeName(j));
    const auto& info = RecordInfo<R>::get();
    // Starts from the struct's own defaults, not from v, so a field absent from the JSON gets its
    // default and not the value v held before.
    R out{};
    // The default nlohmann object is ordered by key, so fields are read alphabetically, and with
    // several mistakes the alphabetically first is reported.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const typename RecordInfo<R>::Field* f = nullptr;
        for (const auto& candidate : info.fields)
            if (candidate.name == it.key()) f = &candidate;
        if (!f) return c.fail("unknown field \"" + it.key() + "\"");
        // Prefixes the field name, building paths such as "prices: [1]: expected a number, got a
        // string".
        if (!f->read(it.value(), c, out)) return c.fail(it.key() + ": " + c.error);
    }
    v = std::move(out);
    return true;
}
}  // namespace codec

}  // namespace vb
