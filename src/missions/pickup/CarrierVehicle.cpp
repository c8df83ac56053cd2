/*
 * Helpers shared by the box and agent carriers: one records on the vehicle whether it has been
 * used, the other ends the carrying of a load. Both work on the entities passed in and keep no
 * state.
 */
#include "missions/pickup/CarrierVehicle.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/CarComponents.h"

namespace carrier {

bool markUsed(vb::Entity& carrierEntity, bool used) {
    vb::Entity& root = carrierEntity.root();
    // The bike's record is tried first, and the car's is not looked at when it is found.
    if (auto* bike = root.getComponent<BikeComponents>()) {
        bike->DestroyedAfterUSe = used;
        return true;
    }
    if (auto* car = root.getComponent<CarComponents>()) {
        car->DestroyedAfterUSe = used;
        return true;
    }
    return false;
}

// The load leaves its parent before it is placed, so it no longer follows the vehicle. With a null
// point it stays where it is.
void letGo(vb::Entity& load, vb::Entity* at, bool colliderOn) {
    load.setParent(nullptr, true);
    if (at) {
        load.transform().position(at->transform().position());
        load.transform().rotation(at->transform().rotation());
    }
    if (auto* box = load.getComponent<vb::BoxCollider>()) box->enabled(colliderOn);
    vb::destroy(load, kLoadLifetime);
}

}  // namespace carrier
