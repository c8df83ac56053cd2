/*
 * Turns scene JSON into typed values and reports what was wrong when it cannot. The simple readers
 * check the JSON kind and range before writing, and the larger ones are built from them.
 * References and event calls are checked against what the LoadContext knows of the file's entities
 * and their component types, so they can be validated even when no entity object exists yet. A
 * failing reader returns the result of c.fail, and an outer reader may call it again with a prefix
 * before c.error, so the message grows into a path to the fault.
 */
#include "platform/core/Codec.h"

#include <cfloat>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Registry.h"

namespace vb {

std::string jsonTypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        default:
            return "a value";
    }
}

namespace codec {

bool read(const json& j, bool& v, LoadContext& c) {
    if (!j.is_boolean()) return c.fail("expected true or false, got " + jsonTypeName(j));
    v = j.get<bool>();
    return true;
}

bool read(const json& j, int& v, LoadContext& c) {
    // Non-negative integers are stored as unsigned and must be compared as such:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range test below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return c.fail("integer out of range");
        v = static_cast<int>(u);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The JSON parser stores integers too big for 64 bits as doubles, so a whole value here is
        // reported as a range error and 2.5 as a fraction. No float is accepted as an int, not
        // even 2.0.
        if (d == std::trunc(d)) return c.fail("integer out of range: " + j.dump());
        return c.fail("expected an integer, got the fraction " + j.dump());
    }
    if (!j.is_number_integer()) return c.fail("expected an integer, got " + jsonTypeName(j));
    auto i = j.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return c.fail("integer out of range");
    v = static_cast<int>(i);
    return true;
}

bool read(const json& j, float& v, LoadContext& c) {
    if (!j.is_number()) return c.fail("expected a number, got " + jsonTypeName(j));
    double d = j.get<double>();
    // Must come before the cast, since converting a double beyond float's range is undefined
    // behaviour; 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return c.fail("number out of range");
    v = static_cast<float>(d);
    return true;
}

bool read(const json& j, std::string& v, LoadContext& c) {
    if (!j.is_string()) return c.fail("expected a string, got " + jsonTypeName(j));
    v = j.get<std::string>();
    return true;
}

// Writes straight through out, which must point at N floats in a row; callers pass &v.x, so the
// vector types must keep their components adjacent and in order. When a later element fails, the
// earlier ones have already been written: [1, "a"] changes x and then returns false.
template <int N>
static bool readFloats(const json& j, float* out, LoadContext& c, const char* what) {
    if (!j.is_array() || j.size() != N)
        return c.fail(std::string("expected ") + what + " as a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
        if (!read(j[i], out[i], c)) return false;
    return true;
}

bool read(const json& j, Vec2& v, LoadContext& c) {
    return readFloats<2>(j, &v.x, c, "a vec2");
}
bool read(const json& j, Vec3& v, LoadContext& c) {
    return readFloats<3>(j, &v.x, c, "a vec3");
}

// Reads into a local first, so v keeps its old rotation if the list is bad.
bool read(const json& j, Quat& v, LoadContext& c) {
    Vec3 degrees;
    if (!readFloats<3>(j, &degrees.x, c, "a rotation (Euler degrees)")) return false;
    v = math::euler(degrees);
    return true;
}

static int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool read(const json& j, Color& v, LoadContext& c) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return c.fail("expected a colour \"#RRGGBB[AA]\"");
        // Alpha starts at 1 and is replaced only if a fourth pair is present. "#FF8000" has 7
        // characters, so (7 - 1) / 2 = 3 pairs are read: 255/255 = 1, 128/255 = about 0.502 and 0,
        // with alpha left at 1.
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return c.fail("expected a colour \"#RRGGBB[AA]\"");
            channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return c.fail("expected a colour as [r, g, b] or [r, g, b, a]");
    float channel[4] = {1, 1, 1, 1};
    // List channels are taken as written, with no clamp to 0..1, so [2, 0, 0] is accepted.
    for (size_t i = 0; i < j.size(); ++i)
        if (!read(j[i], channel[i], c)) return false;
    v = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

static bool entityId(const json& j, std::string& id, LoadContext& c) {
    if (!j.is_string()) return c.fail("expected an entity reference \"#id\", got " + jsonTypeName(j));
    const auto& s = j.get_ref<const std::string&>();
    // The size test refuses a bare "#", which would otherwise give an empty id.
    if (s.size() < 2 || s[0] != '#') return c.fail("expected an entity reference \"#id\", got \"" + s + "\"");
    id = s.substr(1);
    if (!c.hasEntity(id)) return c.fail("no entity with id \"" + id + "\" in this file");
    return true;
}

bool read(const json& j, Ref<Entity>& v, LoadContext& c) {
    if (j.is_null()) {
        v = {};
        return true;
    }
    std::string id;
    if (!entityId(j, id, c)) return false;
    // The id is known to the file at this point, but the entity may not be built yet, in which
    // case the reference is made from a null pointer and the read still succeeds.
    v = Ref<Entity>(c.entity(id));
    return true;
}

// Accepts a registered name, matched exactly and with case, or an integer equal to a registered
// value. A number outside the table is refused, so v can only receive a listed value.
bool readEnum(const json& j, int& v, const std::type_info& enumType, LoadContext& c) {
    const EnumDesc* table = c.registry.enumOf(enumType);
    if (!table) return c.fail("the enum " + shortName(enumType) + " has no registered names");
    const std::string& enumName = table->name;
    const auto& entries = table->entries;
    if (j.is_string()) {
        for (auto& [name, value] : entries)
            if (name == j.get_ref<const std::string&>()) {
                v = value;
                return true;
            }
        return c.fail("\"" + j.get<std::string>() + "\" is not a value of " + enumName);
    }
    int number = 0;
    if (!j.is_number_integer() || !read(j, number, c))
        return c.fail("expected a name of " + enumName + ", got " + jsonTypeName(j));
    for (auto& [name, value] : entries)
        if (value == number) {
            v = value;
            return true;
        }
    return c.fail(std::to_string(number) + " is not a value of " + enumName);
}

// The predicate needs a live object because it tests with dynamic_cast, so a throwaway instance is
// created and dropped again. Component constructors therefore also run during reference checks and
// must not count on belonging to an entity. A type that has no create function does not fit.
static bool fitsType(const TypeDesc& type, const std::function<bool(const Component*)>& fits) {
    if (!type.create) return false;
    auto probe = type.create();
    return fits(probe.get());
}

// Takes "#id" or an object such as {"entity": "#id", "component": "Door"}. The result has three
// cases: a pointer with ok true, null with ok true (JSON null, or nothing built to point at), and
// null with ok false after c.fail. Callers must test ok, not the pointer, to detect an error.
Component* readComponent(const json& j, const std::function<bool(const Component*)>& fits,
                         const std::string& wanted, LoadContext& c, bool& ok) {
    ok = false;
    if (j.is_null()) {
        ok = true;
        return nullptr;
    }
    std::string id, typeName;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "entity" && it.key() != "component") {
                c.fail("unknown key \"" + it.key() + "\" in a component reference");
                return nullptr;
            }
        if (!j.contains("entity")) {
            c.fail("a component reference needs \"entity\"");
            return nullptr;
        }
        if (!entityId(j["entity"], id, c)) return nullptr;
        if (j.contains("component") && !read(j["component"], typeName, c)) return nullptr;
    } else if (!entityId(j, id, c)) {
        return nullptr;
    }

    const TypeDesc* named = nullptr;
    if (!typeName.empty()) {
        named = c.registry.find(typeName);
        if (!named) {
            c.fail("unknown component type \"" + typeName + "\"");
            return nullptr;
        }
    }
    // Checks the types declared for the entity rather than its objects, so a wrong reference is
    // reported even before the entity is built. A named type must match exactly and also fit the
    // wanted kind; naming a base type does not select a derived one.
    bool declared = false;
    for (const TypeDesc* t : c.componentTypes(id))
        if ((!named || t == named) && fitsType(*t, fits)) declared = true;
    if (!declared) {
        c.fail("entity \"" + id + "\" has no " + (named ? "\"" + typeName + "\"" : wanted) + " component" +
               (named ? " of kind " + wanted : ""));
        return nullptr;
    }
    ok = true;
    Entity* e = c.entity(id);
    if (!e) return nullptr;
    // Without a named type the first fitting component wins, so an entity holding two of them
    // needs "component" to choose the other, and that helps only if their types differ.
    for (auto& comp : e->components())
        if ((!named || &comp->type() == named) && fits(comp.get())) return comp.get();
    return nullptr;
}

// The JSON kind alone picks the Arg alternative: 2 becomes an int and 2.0 a float. Fitting it to
// the method's parameter is left to readCalls.
static bool argumentFrom(const json& j, Arg& out, LoadContext& c) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer() || j.is_number_unsigned()) {
        int i = 0;
        if (!read(j, i, c)) return false;
        out = i;
    } else if (j.is_number_float()) {
        float f = 0;
        if (!read(j, f, c)) return false;
        out = f;
    } else if (j.is_string())
        out = j.get<std::string>();
    else
        return c.fail("an argument must be a bool, number or string, got " + jsonTypeName(j));
    return true;
}

// An int may stand in for a float parameter, but a float is refused for an int one.
static bool argumentFits(ArgKind wanted, const Arg& given) {
    ArgKind k = argKindOf(given);
    return k == wanted || (wanted == ArgKind::Float && k == ArgKind::Int);
}

// Resolves each call to an entity, a type and a method while loading, so mistakes show up here and
// not when the event fires. eventValues is how many values the event passes, and eventKind is the
// kind of that value when there is exactly one. The method takes its parameter either from a
// written argument or from the event.
bool readCalls(const json& j, std::vector<SceneCall>& calls, int eventValues, ArgKind eventKind,
               LoadContext& c) {
    if (!j.is_array()) return c.fail("expected a list of calls, got " + jsonTypeName(j));
    std::vector<SceneCall> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& call = j[i];
        std::string where = "call " + std::to_string(i) + ": ";
        if (!call.is_object()) return c.fail(where + "expected an object");
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "argument")
                return c.fail(where + "unknown key \"" + it.key() + "\"");
        for (const char* key : {"target", "component", "method"})
            if (!call.contains(key)) return c.fail(where + "needs \"" + key + "\"");
        std::string id, typeName, methodName;
        // The readers called here know nothing of the list, so their message is wrapped with the
        // call's zero-based index, as in "call 0: ...".
        if (!entityId(call["target"], id, c) || !read(call["component"], typeName, c) ||
            !read(call["method"], methodName, c))
            return c.fail(where + c.error);
        const TypeDesc* type = c.registry.find(typeName);
        if (!type) return c.fail(where + "unknown component type \"" + typeName + "\"");
        bool declared = false;
        for (const TypeDesc* t : c.componentTypes(id)) declared |= t == type;
        if (!declared) return c.fail(where + "entity \"" + id + "\" has no \"" + typeName + "\" component");
        const MethodDesc* method = type->method(methodName);
        if (!method) return c.fail(where + "\"" + typeName + "\" has no method \"" + methodName + "\"");
        SceneCall sc{Ref<Entity>(c.entity(id)), type, method, {}, false};
        // A written argument takes precedence over the event's value. Without one, a method with a
        // parameter is accepted only if the event passes a value of exactly that kind; the int to
        // float widening below applies to written arguments alone, so an int event cannot feed a
        // float method.
        if (call.contains("argument")) {
            if (method->arg == ArgKind::None)
                return c.fail(where + "method \"" + methodName + "\" takes no argument");
            if (!argumentFrom(call["argument"], sc.argument, c)) return c.fail(where + c.error);
            if (!argumentFits(method->arg, sc.argument))
                return c.fail(where + "method \"" + methodName + "\" takes a " + argKindName(method->arg));
            // Stores 2 as 2.0f for a float method, so the variant holds the very kind the method
            // declares.
            if (method->arg == ArgKind::Float && argKindOf(sc.argument) == ArgKind::Int)
                sc.argument = static_cast<float>(std::get<int>(sc.argument));
            sc.hasArgument = true;
        } else if (method->arg != ArgKind::None && (eventValues == 0 || method->arg != eventKind)) {
            return c.fail(where + "method \"" + methodName + "\" needs a " + argKindName(method->arg) +
                          " argument");
        }
        out.push_back(std::move(sc));
    }
    // Replaces the caller's list only after every call has passed, so a failure in the last one
    // leaves the old list whole.
    calls = std::move(out);
    return true;
}

}  // namespace codec
}  // namespace vb
