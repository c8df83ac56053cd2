#pragma once
// The type registry: every component type describes itself once (fields, methods), and each library
// folder lists its types in one registration function called by the app and the test harness.
//
//   void CustomGameManager::describe(vb::TypeInfo<CustomGameManager>& t) {
//       t.field("Player", &CustomGameManager::Player).method("NextMission", &CustomGameManager::NextMission);
//   }
//
// This header is light (no JSON); the binding of fields and methods lives in platform/core/TypeInfo.h,
// which the source file that writes a type's describe() includes.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeDesc.h"
#include "platform/core/TypeName.h"

namespace vb {

class Engine;
class System;

template <class T>
class TypeInfo;
template <class R>
class RecordInfo;  // plain records nested in fields; defined in platform/core/Codec.h

template <class T>
concept Describable = requires(TypeInfo<T>& t) {
    T::describe(t);
};

template <class T>
uint32_t overriddenSteps() {
    uint32_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) steps |= kStepFrame;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>) steps |= kStepLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) steps |= kStepPhysics;
    return steps;
}

// The check of a field that has no rule of its own.
struct NoCheck {
    template <class V>
    std::string operator()(const V&) const {
        return {};
    }
};

namespace detail {
// Defined in platform/core/TypeInfo.h: include that header where a type's describe() is written.
template <class T>
struct Binder;
}  // namespace detail

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <class V, class C>
    requires std::is_base_of_v<C, T> TypeInfo& field(std::string name, V C::*member) {
        detail::Binder<T>::field(desc_, std::move(name), member);
        return *this;
    }
    // A plain field whose value must pass `check` (a callable giving the reason it fails, or ""), such
    // as vb::nonNegative for prices; a scene file with a failing value does not load.
    template <class V, class C, class Check>
    requires std::is_base_of_v<C, T> && std::is_invocable_r_v<std::string, Check, const V&> TypeInfo& field(
        std::string name, V C::*member, Check check) {
        detail::Binder<T>::field(desc_, std::move(name), member, std::move(check));
        return *this;
    }

    // A field whose value has a rule: scene files set it through the setter (and, when a default is
    // given, the setter gets that first, so a file that leaves the field out still goes through the rule).
    //   t.property("mass", &RigidBody::mass, &RigidBody::mass);
    // A check (as for fields) refuses a file's value before the setter sees it:
    //   t.property("mass", &RigidBody::mass, &RigidBody::mass, vb::nonNegative);
    template <class C, class R, class P, class Check = NoCheck>
    requires std::is_base_of_v<C, T> && std::is_same_v<std::decay_t<R>, std::decay_t<P>> &&
        std::is_invocable_r_v < std::string,
        Check, const std::decay_t<P>
    & > TypeInfo& property(std::string name, R (C::*get)() const, void (C::*set)(P), Check check = {}) {
        detail::Binder<T>::property(desc_, std::move(name), get, set, std::move(check));
        return *this;
    }
    template <class C, class R, class P, class Check = NoCheck>
    requires std::is_base_of_v<C, T> && std::is_same_v<std::decay_t<R>, std::decay_t<P>> &&
        std::is_invocable_r_v < std::string,
        Check, const std::decay_t<P>
    & > TypeInfo& property(std::string name, R (C::*get)() const, void (C::*set)(P),
                           std::decay_t<P> defaultValue, Check check = {}) {
        detail::Binder<T>::property(desc_, std::move(name), get, set, std::move(check));
        desc_.fields.back().reset = [set, defaultValue](Component& c) {
            (static_cast<C&>(c).*set)(defaultValue);
        };
        return *this;
    }
    // Runs once all fields of the component's entity are set by a scene or template file, before the
    // entity goes live: for what depends on several fields together.
    template <class C>
    requires std::is_base_of_v<C, T> TypeInfo& afterLoad(void (C::*fn)()) {
        desc_.afterLoad = [fn](Component& c) { (static_cast<C&>(c).*fn)(); };
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeInfo& method(std::string name, void (C::*fn)()) {
        detail::Binder<T>::method(desc_, std::move(name), fn);
        return *this;
    }
    template <class C, class P>
    requires std::is_base_of_v<C, T> TypeInfo& method(std::string name, void (C::*fn)(P)) {
        detail::Binder<T>::method(desc_, std::move(name), fn);
        return *this;
    }

    // Pulls in the fields and methods a base class describes.
    template <class B>
    requires std::is_base_of_v<B, T> && Describable<B> TypeInfo& inherit() {
        TypeInfo<B> base(desc_);
        B::describe(base);
        return *this;
    }
    // Lower orders run their creation and first-run steps before higher ones within one load.
    TypeInfo& order(int value) {
        desc_.order = value;
        return *this;
    }

    TypeDesc& desc() { return desc_; }

private:
    TypeDesc& desc_;
};

class Registry {
public:
    Registry();
    ~Registry();

    template <class T>
    TypeDesc& add(std::string name = kindNameOf<T>()) {
        std::unique_lock lock(mutex_);
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        return addLocked<T>(std::move(name));
    }
    // The type's description, registering it on first use (handy for components made only by code).
    template <class T>
    const TypeDesc& of() {
        {
            std::shared_lock lock(mutex_);
            if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        }
        return add<T>();
    }
    const TypeDesc* find(std::string_view name) const;
    const TypeDesc* find(const std::type_info& type) const;
    std::vector<const TypeDesc*> types() const;

    // Names of an enum's values as scene files write them.
    template <class E>
    requires std::is_enum_v<E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> entries) {
        std::unique_lock lock(mutex_);
        enums_[typeid(E)] = {std::move(name), std::move(entries)};
    }
    const EnumDesc* enumOf(const std::type_info& type) const;

    // Engine services (physics world, UI, ...) made once per engine, in registration order.
    using SystemFactory = std::function<std::unique_ptr<System>(Engine&)>;
    template <class S>
    void system() {
        for (auto& [type, f] : systems_)
            if (type == typeid(S)) return;
        systems_.emplace_back(typeid(S), [](Engine& e) { return std::make_unique<S>(e); });
    }
    const std::vector<std::pair<std::type_index, SystemFactory>>& systems() const { return systems_; }

private:
    template <class T>
    TypeDesc& addLocked(std::string name) {
        auto desc = std::make_unique<TypeDesc>();
        desc->name = std::move(name);
        desc->type = &typeid(T);
        desc->steps = overriddenSteps<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            desc->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        desc->isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeDesc& ref = *desc;
        byType_[typeid(T)] = desc.get();
        byName_[ref.name] = desc.get();
        owned_.push_back(std::move(desc));
        if constexpr (Describable<T>) {
            TypeInfo<T> info(ref);
            T::describe(info);
        }
        return ref;
    }

    mutable std::shared_mutex mutex_;
    std::vector<std::unique_ptr<TypeDesc>> owned_;
    std::map<std::type_index, TypeDesc*> byType_;
    std::map<std::string, TypeDesc*, std::less<>> byName_;
    std::map<std::type_index, EnumDesc> enums_;
    std::vector<std::pair<std::type_index, SystemFactory>> systems_;
};

using RegisterFn = void (*)(Registry&);

Registry& registryOf(Engine& engine);

template <class T>
void ensureRegistered(Engine& engine) {
    registryOf(engine).of<T>();
}

}  // namespace vb
