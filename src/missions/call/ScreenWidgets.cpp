/*
 * Sets texts, visibility and click actions through references that may be empty, so that screens
 * need no null checks of their own.
 */
#include "missions/call/ScreenWidgets.h"

namespace missionui {

void setText(const vb::Ref<vb::Text>& text, std::string value) {
    if (vb::Text* t = text.get()) t->text = std::move(value);
}

void setShown(const vb::Ref<vb::Entity>& entity, bool shown) {
    if (vb::Entity* e = entity.get()) e->setActive(shown);
}

void setShown(const vb::Ref<vb::Button>& button, bool shown) {
    // Hides the button's whole entity, not just the component.
    if (vb::Button* b = button.get()) b->entity().setActive(shown);
}

void replaceClickActionWithNothing(const vb::Ref<vb::Button>& button) {
    vb::Button* b = button.get();
    if (!b) return;
    // Clears the code-added actions first, so an action from an earlier activation cannot still
    // fire beside the empty one.
    b->onClick.removeAllListeners();
    b->onClick.addListener([] {});
}

}  // namespace missionui
