/*
 * Registers the click event after the inherited Selectable fields and invokes it only while the
 * button can be used.
 */
#include "platform/ui/Button.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void Button::describe(TypeInfo<Button>& t) {
    t.inherit<Selectable>().field("onClick", &Button::onClick);
}

void Button::click() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

}  // namespace vb
