/*
 * Keeps the wait as a sequence named "Hide", so that each activation can replace the one before.
 */
#include "herolevels/HideEffectCustom.h"

#include "platform/core/TypeInfo.h"

void HideEffectCustom::describe(vb::TypeInfo<HideEffectCustom>& t) {
    t.field("time", &HideEffectCustom::time);
}

void HideEffectCustom::onActivate() {
    // A wait left over from an earlier activation could otherwise hide the entity too early.
    stop("Hide");
    start("Hide", hideLater());
}

vb::Sequence HideEffectCustom::hideLater() {
    co_await vb::seconds(time);
    entity().setActive(false);
}
