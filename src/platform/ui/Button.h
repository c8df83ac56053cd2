#pragma once
// A push button. Its click event holds the calls wired in the scene and the listeners code adds;
// onClick.removeAllListeners() takes out only the code-added ones.
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace vb {

class Button : public Selectable {
public:
    static void describe(TypeInfo<Button>& t);

    SceneEvent onClick;

    void click();  // what a pointer click does: nothing unless active and interactable

    uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void onPointerClick(const PointerEvent&) override { click(); }
};

}  // namespace vb
