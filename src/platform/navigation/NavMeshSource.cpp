/*
 * Lists the marker's fields for the type registry and, whenever a marker activates or deactivates,
 * tells the navigation system, if the engine has one, that its sources have changed.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/core/TypeInfo.h"
#include "platform/navigation/NavigationSystem.h"

namespace vb {

void NavMeshSource::describe(TypeInfo<NavMeshSource>& t) {
    t.field("mode", &NavMeshSource::mode)
        .field("area", &NavMeshSource::area)
        .field("includeChildren", &NavMeshSource::includeChildren)
        .field("size", &NavMeshSource::size)
        .field("center", &NavMeshSource::center);
}

void NavMeshSource::onActivate() {
    if (auto* nav = engine().system<NavigationSystem>()) nav->sourcesChanged();
}

void NavMeshSource::onDeactivate() {
    if (auto* nav = engine().system<NavigationSystem>()) nav->sourcesChanged();
}

}  // namespace vb
