#include "platform/traffic/TrafficTypes.h"

#include "platform/traffic/TrafficLight.h"

namespace vb {

void registerTrafficTypes(Registry& registry) {
    registry.add<TrafficLight>();
}

}  // namespace vb
