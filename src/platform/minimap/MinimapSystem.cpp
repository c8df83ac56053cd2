/*
 * Registers the icon enumeration, both components and the system that holds the live markers.
 */
#include "platform/minimap/MinimapSystem.h"

#include "platform/minimap/Minimap.h"

namespace vb {

void registerMinimapTypes(Registry& registry) {
    // The numbers follow the order of MinimapIcon's enumerators.
    registry.enumeration<MinimapIcon>("MinimapIcon",
                                      {{"Circle", 0}, {"Square", 1}, {"Diamond", 2}, {"Triangle", 3}});
    registry.add<MinimapMarker>();
    registry.add<Minimap>();
    registry.system<MinimapSystem>();
}

}  // namespace vb
