#pragma once
// A stop of a box delivery, on the trigger volume of a collection or a destination point. A bike whose
// carrier is empty picks up the waiting Box at a collection point; a bike carrying the box drops it at
// the destination it was sent to.
#include "platform/core/Engine.h"

namespace vb {
class Collider;
}

class DeliveryStop : public vb::Component {
public:
    static void describe(vb::TypeInfo<DeliveryStop>& t);

    vb::Ref<vb::Entity> Box;  // the box waiting here; none at a destination

    void onTriggerEnter(vb::Collider& other) override;
};
