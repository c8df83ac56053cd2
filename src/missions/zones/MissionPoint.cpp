/*
 * Turns trigger reports into panel visibility. Both handlers ignore colliders not tagged "Player"
 * and share one helper, which reaches the panel through the CustomGameManager instance.
 */
#include "missions/zones/MissionPoint.h"

#include "missions/manager/CustomGameManager.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"

namespace {
bool isPlayer(const vb::Collider& other) {
    return other.entity().compareTag("Player");
}

// Does nothing when there is no manager or its panel reference is empty, so the handlers need no
// checks of their own.
void showOfferPanel(bool shown) {
    if (CustomGameManager* manager = CustomGameManager::Instance.get())
        if (vb::Entity* panel = manager->MissionHandlerPanel.get()) panel->setActive(shown);
}
}  // namespace

void MissionPoint::describe(vb::TypeInfo<MissionPoint>& t) {
    t.field("typeOfLevel", &MissionPoint::typeOfLevel).field("minimapMarker", &MissionPoint::minimapMarker);
}

void MissionPoint::onTriggerEnter(vb::Collider& other) {
    if (!isPlayer(other)) return;
    showOfferPanel(true);
    if (vb::Component* marker = minimapMarker.get()) marker->enabled(false);
}

void MissionPoint::onTriggerExit(vb::Collider& other) {
    // The marker stays hidden: the call has been taken.
    if (isPlayer(other)) showOfferPanel(false);
}
