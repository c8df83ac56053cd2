/*
 * Describes a marker's fields and methods to the type system, and keeps the marker in the minimap
 * system's live list from activation to deactivation.
 */
#include "platform/minimap/MinimapMarker.h"

#include "platform/core/TypeInfo.h"
#include "platform/minimap/MinimapSystem.h"

namespace vb {

void MinimapMarker::describe(TypeInfo<MinimapMarker>& t) {
    t.field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("hidden", &MinimapMarker::hidden)
        .field("keepInView", &MinimapMarker::keepInView)
        .method("Hide", &MinimapMarker::hide)
        .method("Show", &MinimapMarker::show);
}

void MinimapMarker::onActivate() {
    // Without a MinimapSystem in the engine the marker joins no list.
    if (auto* s = engine().system<MinimapSystem>()) s->markers.add(this);
}

void MinimapMarker::onDeactivate() {
    if (auto* s = engine().system<MinimapSystem>()) s->markers.remove(this);
}

}  // namespace vb
