/*
 * Folds the groups from an entity up to the top of its hierarchy into one effect. The start value
 * is full opacity with both flags set, so an entity without groups is unaffected.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/core/TypeInfo.h"

namespace vb {

void CanvasGroup::describe(TypeInfo<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::combinedFor(const Entity& entity) {
    Effect effect;
    for (const Entity* e = &entity; e; e = e->parent()) {
        bool stop = false;
        for (CanvasGroup* g : e->getComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
            // either.
            if (!g->enabled()) continue;
            effect.alpha *= math::clamp01(g->alpha);
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after all groups on this entity have counted. An alpha of 0.5 below another 0.5
        // gives 0.25, or stays 0.5 when the lower group ignores its parents.
        if (stop) break;
    }
    return effect;
}

}  // namespace vb
