#include "vehicles/VehiclesTypes.h"
#include "platform/core/TypeInfo.h"

#include "platform/traffic/TrafficTypes.h"
#include "vehicles/AIContoller.h"

void registerVehiclesTypes(vb::Registry& registry) {
    vb::registerTrafficTypes(registry);
    registry.add<AIContoller>();
}
