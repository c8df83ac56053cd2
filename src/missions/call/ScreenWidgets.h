#pragma once
// Small moves every mission screen makes on its widgets. Missing optional references are skipped.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace missionui {

void setText(const vb::Ref<vb::Text>& text, std::string value);
void setShown(const vb::Ref<vb::Entity>& entity, bool shown);
void setShown(const vb::Ref<vb::Button>& button, bool shown);

// Screens set their buttons' code actions afresh on every activation: the earlier code-added actions go,
// the calls wired in the scene stay. The action holds a handle, so a destroyed screen is never called.
template <class C>
void replaceClickAction(const vb::Ref<vb::Button>& button, C& owner, void (C::*action)()) {
    vb::Button* b = button.get();
    if (!b) return;
    b->onClick.removeAllListeners();
    vb::Ref<C> self(&owner);
    b->onClick.addListener([self, action] {
        if (C* screen = self.get()) (screen->*action)();
    });
}

// The same for buttons whose action does nothing yet (watching a video).
void replaceClickActionWithNothing(const vb::Ref<vb::Button>& button);

}  // namespace missionui
