/*
 * Takes kDamage from the player controller's health when its entity enters a trigger tagged
 * "DeadZone"; another tag or a missing controller changes nothing.
 */
#include "population/WaterCollision.h"

#include "platform/character/PlayerController.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"

using namespace vb;

void WaterCollision::describe(TypeInfo<WaterCollision>&) {}

void WaterCollision::onTriggerEnter(Collider& other) {
    if (!other.entity().compareTag("DeadZone")) return;
    if (PlayerController* controller = getComponent<PlayerController>())
        controller->currentHealth(controller->currentHealth() - kDamage);
}
