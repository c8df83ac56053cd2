/*
 * Looks up the entity's MeshRenderer once, then sets its texture offset each frame; without a
 * renderer it logs once and does nothing.
 */
#include "frontend/repeatBackground.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

void repeatBackground::describe(vb::TypeInfo<repeatBackground>& t) {
    t.field("scrollSpeed", &repeatBackground::scrollSpeed);
}

void repeatBackground::onFirstRun() {
    rend = getComponent<vb::MeshRenderer>();
    if (!rend) vb::log("repeatBackground on \"" + entity().name() + "\" needs a MeshRenderer on its entity");
}

void repeatBackground::onFrame() {
    // Computed from total time, not added up per frame: at speed 0.5, 3 seconds give 1.5.
    if (vb::MeshRenderer* r = rend.get())
        r->material.mainTextureOffset = vb::Vec2(0.0f, vb::Time::time() * scrollSpeed);
}
