/*
 * Logs the name of the entity it has hit, and passes over a collision that carries no collider.
 */
#include "population/testingScript.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"

using namespace vb;

void testingScript::describe(TypeInfo<testingScript>&) {}

void testingScript::onCollisionEnter(const Collision& collision) {
    if (collision.collider) Log::line(collision.collider->entity().name());
}
