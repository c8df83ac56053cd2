/*
 * Keeps the parent and child links of entities consistent and reports changes to the engine.
 * setActive and setParent alter this entity's own state, then call refreshActive, which works out
 * what that means for the subtree and runs the callbacks. Components are handed on to the engine's
 * attach.
 */
#include "platform/core/Entity.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vb {

Entity::Entity(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

void Entity::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    engine_.refreshActive(*this);
}

bool Entity::isDescendantOf(const Entity& ancestor) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

Entity& Entity::root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return *e;
}

void Entity::setParent(Entity* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this || destroyed_) return;
    // Refusing a descendant keeps the hierarchy free of cycles, on which root and the upward walks
    // rely to end.
    if (newParent && newParent->isDescendantOf(*this)) {
        log("Entity \"" + name_ + "\" cannot become a child of its own descendant \"" + newParent->name_ +
            "\"");
        return;
    }
    // Read before the links change, since world values depend on the old parent.
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (keepWorldPose) {
        transform_.position(worldPosition);
        transform_.rotation(worldRotation);
        // Local scale is world scale divided by the parent's, per axis. World 2 under parent -4
        // gives 2 / 4 * -1 = -0.5. The floor of 1e-6 avoids dividing by zero; a parent scale of 0
        // has sign 0 and yields 0.
        Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1.0f);
        transform_.localScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) *
                              glm::sign(parentScale));
    }
    if (newParent) kept_ = false;  // a child follows its root's fate across loads
    engine_.refreshActive(*this);
}

Entity* Entity::findChild(std::string_view name) const {
    for (Entity* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Entity* Entity::findDescendant(std::string_view name) const {
    for (Entity* c : children_) {
        if (c->name_ == name) return c;
        if (Entity* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

Component& Entity::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    engine_.attach(*this, std::move(component));
    return c;
}

}  // namespace vb
