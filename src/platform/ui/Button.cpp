#include "platform/ui/Button.h"

namespace vb {

void Button::describe(TypeInfo<Button>& t) {
    t.inherit<Selectable>().field("onClick", &Button::onClick);
}

void Button::click() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

}  // namespace vb
