/*
 * Defines the node of the scene hierarchy, which owns its components but holds parent and children
 * as plain pointers, since the engine owns the entities. Component lookups match by dynamic_cast
 * and skip destroyed components, which can stay in the list until the engine purges them. The
 * subtree lookups recurse through children, and the parent lookup climbs the parent links. Active
 * state is kept twice: activeSelf_ is the entity's own wish, and activeInHierarchy_ is the result
 * that the engine computes from it and the ancestors.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace vb {

// Declared here and included further down, because Component.h follows the class while the
// template bodies need the complete Component type.
class Component;
class Engine;
template <class T>
void ensureRegistered(Engine& engine);

class Entity : public Object {
public:
    Entity(Engine& engine, std::string name);
    ~Entity() override;

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void tag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void layer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    // Re-parent; with keepWorldPose the entity stays where it is in the world.
    void setParent(Entity* newParent, bool keepWorldPose = true);
    Entity* findChild(std::string_view name) const;       // direct children only
    Entity* findDescendant(std::string_view name) const;  // depth first, self excluded
    bool isDescendantOf(const Entity& ancestor) const;
    Entity& root();

    template <class T, class... A>
    T& addComponent(A&&... args);
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    // May still contain components already destroyed but not yet purged, so callers check
    // destroyed() themselves.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return engine_; }
    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return kept_; }

private:
    friend class Engine;
    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Written by the engine alone. It starts false so that the first refreshActive sees a change
    // and activates the entity.
    bool activeInHierarchy_ = false;
    bool building_ = false;  // created by a loader, goes live once all of its scene is built
    bool destroyed_ = false;
    // Meaningful on a root; setParent clears it when the entity gets a parent.
    bool kept_ = false;
    Transform transform_;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vb

#include "platform/core/Component.h"

namespace vb {

// The type is registered first because the engine's attach asserts that it can find it. The
// returned reference stays valid after the move, as ownership passes on without moving the object.
template <class T, class... A>
T& Entity::addComponent(A&&... args) {
    ensureRegistered<T>(engine_);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    addComponent(std::move(component));
    return ref;
}

template <class T>
T* Entity::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
}

// Searches this entity first, then its children depth first. Without includeInactive an inactive
// entity ends the search of its branch, since nothing below it can be active. Disabled components
// still match.
template <class T>
T* Entity::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Entity* child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Entity* child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Starts at this entity itself and takes the nearest match upwards, whether or not the entities on
// the way are active.
template <class T>
T* Entity::getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace vb

namespace vb {
template <class T>
T* Component::getComponent() const {
    return entity_->getComponent<T>();
}
}  // namespace vb

#include "platform/core/Registry.h"
