/*
 * Puts speed into the component numbered by axis, leaves the others zero, and turns by that.
 */
#include "frontend/Rotate.h"
#include "platform/core/TypeInfo.h"

void Rotate::describe(vb::TypeInfo<Rotate>& t) {
    t.field("axis", &Rotate::axis).field("speed", &Rotate::speed);
}

void Rotate::onFrame() {
    vb::Vec3 turn(0.0f);
    turn[static_cast<int>(axis)] = speed;
    transform().rotate(turn);
}
