#pragma once
// The call point of a mission: while the player stands in its trigger volume, the mission offer
// panel is open.
#include "missions/manager/LevelType.h"
#include "platform/core/Engine.h"

namespace vb {
class Collider;
}

class MissionPoint : public vb::Component {
public:
    static void describe(vb::TypeInfo<MissionPoint>& t);

    Velbrook::LevelType typeOfLevel = Velbrook::LevelType::Ultimate_Killing;  // the kind offered here
    vb::Ref<vb::Component> minimapMarker;  // hidden (switched off) once the player has called in

    void onTriggerEnter(vb::Collider& other) override;
    void onTriggerExit(vb::Collider& other) override;
};
