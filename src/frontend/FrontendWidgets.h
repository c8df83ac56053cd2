#pragma once
// Small widget chores the front-end screens share. Every one of them skips a reference the scene left
// empty, so a panel without some optional widget still works.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace frontend {

inline void setText(const vb::Ref<vb::Text>& label, const std::string& text) {
    if (vb::Text* t = label.get()) t->text = text;
}

inline void setSprite(const vb::Ref<vb::Image>& image, const vb::Asset<vb::Sprite>& sprite) {
    if (vb::Image* i = image.get()) i->sprite = sprite;
}

inline void setFill(const vb::Ref<vb::Image>& image, float amount) {
    if (vb::Image* i = image.get()) i->fillAmount(amount);
}

inline void setActive(const vb::Ref<vb::Entity>& entity, bool active) {
    if (vb::Entity* e = entity.get()) e->setActive(active);
}

// Shows or hides the entity a widget sits on.
template <class W>
void setWidgetActive(const vb::Ref<W>& widget, bool active) {
    if (W* w = widget.get()) w->entity().setActive(active);
}

inline void setInteractable(const vb::Ref<vb::Button>& button, bool value) {
    if (vb::Button* b = button.get()) b->interactable(value);
}

// Adds a click listener that calls owner's method for as long as owner lives.
template <class C>
void onClick(const vb::Ref<vb::Button>& button, C* owner, void (C::*method)()) {
    vb::Button* b = button.get();
    if (!b) return;
    vb::Ref<C> self(owner);
    b->onClick.addListener([self, method] {
        if (C* c = self.get()) (c->*method)();
    });
}

// Replaces the code-added click listeners (the scene's own calls stay) with one.
template <class C>
void replaceClick(const vb::Ref<vb::Button>& button, C* owner, void (C::*method)()) {
    if (vb::Button* b = button.get()) b->onClick.removeAllListeners();
    onClick(button, owner, method);
}

}  // namespace frontend
