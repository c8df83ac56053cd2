#include "herolevels/ActivateEffect.h"

#include "platform/core/TypeInfo.h"

void ActivateEffect::describe(vb::TypeInfo<ActivateEffect>& t) {
    t.field("Raycaster", &ActivateEffect::Raycaster)
        .field("time", &ActivateEffect::time)
        .method("EnableRaycaster", &ActivateEffect::EnableRaycaster);
}

void ActivateEffect::onActivate() {
    invoke("EnableRaycaster", time);
}

void ActivateEffect::onDeactivate() {
    // A pending switch-on must not bring the damage back after the effect has gone.
    cancelInvoke("EnableRaycaster");
    if (vb::Entity* r = Raycaster.get()) r->setActive(false);
}

void ActivateEffect::EnableRaycaster() {
    if (vb::Entity* r = Raycaster.get()) r->setActive(true);
}
