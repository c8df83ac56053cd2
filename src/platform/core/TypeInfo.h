/*
 * Turns typed member pointers into the type-erased entries of a TypeDesc. Each field entry holds
 * closures that read JSON into a component and show its value as text; each method entry holds a
 * closure that unpacks an Arg and calls the member. The closures cast Component down to the class
 * that the member pointer names, without a check, so they may only be given components of that
 * class.
 */
#pragma once
// Binding of fields and methods for TypeInfo: include this where a type's describe() is written. It
// brings the scene-file readers (and the JSON library) in, which Registry.h keeps out of every header.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Codec.h"
#include "platform/core/Registry.h"
#include "platform/core/ValueText.h"

namespace vb {

namespace detail {
// Takes an exact type match first, then converts between numbers and bool: int 3 for a float
// parameter gives 3.0, and float 2.7 for an int gives 2. An empty argument, or a mix of string and
// number, gives the default value, such as 0 or an empty string.
template <class P>
std::decay_t<P> argAs(const Arg& a) {
    using V = std::decay_t<P>;
    if (const V* v = std::get_if<V>(&a)) return *v;
    if constexpr (std::is_arithmetic_v<V>) {
        if (const int* i = std::get_if<int>(&a)) return static_cast<V>(*i);
        if (const float* f = std::get_if<float>(&a)) return static_cast<V>(*f);
        if (const bool* b = std::get_if<bool>(&a)) return static_cast<V>(*b);
    }
    return V{};
}
// Decays the parameter type first, so const std::string& counts as String; an unsupported type
// stops the build.
template <class P>
constexpr ArgKind argKindFor() {
    using V = std::decay_t<P>;
    if constexpr (std::is_same_v<V, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<V, std::string>,
                      "methods take no argument or a bool, int, float or string");
        return ArgKind::String;
    }
}
}  // namespace detail

namespace detail {
template <class T>
struct Binder {
    // The class is deduced from the member pointer, so an inherited member casts to the base that
    // declares it.
    template <class V, class C>
    static auto shown(V C::*member) {
        return [member](const Component& c, const Registry& r) {
            return codec::text(static_cast<const C&>(c).*member, r);
        };
    }
    template <class C, class R>
    static auto shown(R (C::*get)() const) {
        return [get](const Component& c, const Registry& r) {
            return codec::text((static_cast<const C&>(c).*get)(), r);
        };
    }
    template <class V, class C>
    static void field(TypeDesc& desc, std::string name, V C::*member) {
        desc.fields.push_back({std::move(name),
                               KindName<V>::get(),
                               [member](const json& j, LoadContext& c, Component* target) {
                                   // Reads straight into the member, so the reader works on the
                                   // value already there.
                                   if (target) return codec::read(j, static_cast<C&>(*target).*member, c);
                                   // With no target the value goes into a throwaway, which tests
                                   // the JSON without touching a component.
                                   V scratch{};
                                   return codec::read(j, scratch, c);
                               },
                               {},
                               shown(member)});
    }
    // As above, but the value passes through a temporary, so one that cannot be read or is refused
    // leaves the member as it was.
    template <class V, class C, class Check>
    static void field(TypeDesc& desc, std::string name, V C::*member, Check check) {
        desc.fields.push_back({std::move(name),
                               KindName<V>::get(),
                               [member, check](const json& j, LoadContext& c, Component* target) {
                                   V value{};
                                   if (!codec::read(j, value, c)) return false;
                                   // A check returns an empty string to accept a value, or the
                                   // reason for refusal, which is passed to the load context.
                                   if (std::string why = check(value); !why.empty()) return c.fail(why);
                                   if (target) static_cast<C&>(*target).*member = std::move(value);
                                   return true;
                               },
                               {},
                               shown(member)});
    }
    // With no check, pass `noCheck`.
    template <class C, class R, class P, class Check>
    static void property(TypeDesc& desc, std::string name, R (C::*get)() const, void (C::*set)(P),
                         Check check) {
        using V = std::decay_t<P>;
        desc.fields.push_back({std::move(name),
                               KindName<V>::get(),
                               [get, set, check](const json& j, LoadContext& c, Component* target) {
                                   V value{};
                                   // Starts from the getter's value, so the reader sees the
                                   // current state as it does with a plain field.
                                   if (target) value = (static_cast<const C&>(*target).*get)();
                                   if (!codec::read(j, value, c)) return false;
                                   if (std::string why = check(value); !why.empty()) return c.fail(why);
                                   // The setter runs last, only on a value that was read and
                                   // accepted, so its side effects never come from a refused one.
                                   if (target) (static_cast<C&>(*target).*set)(std::move(value));
                                   return true;
                               },
                               {},
                               shown(get)});
    }
    template <class C>
    static void method(TypeDesc& desc, std::string name, void (C::*fn)()) {
        // Ignores whatever argument arrives, so such a method can also be wired to an event that
        // carries a value.
        desc.methods.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }});
    }
    template <class C, class P>
    static void method(TypeDesc& desc, std::string name, void (C::*fn)(P)) {
        // Records the kind the method expects, while the closure converts what it is really given.
        desc.methods.push_back({std::move(name), argKindFor<P>(),
                                [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(argAs<P>(a)); }});
    }
};
}  // namespace detail

}  // namespace vb
