#pragma once
// Opacity and input control for a whole branch of the interface. Down the hierarchy the alphas multiply
// and the interactable and blocks-input flags must all be set; a group that ignores its parent groups
// starts the chain afresh. A branch that does not block input lets touches through to what lies below.
#include "platform/core/Engine.h"

namespace vb {

class CanvasGroup : public Component {
public:
    static void describe(TypeInfo<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on this entity and above it add up to.
    static Effect combinedFor(const Entity& entity);
};

}  // namespace vb
