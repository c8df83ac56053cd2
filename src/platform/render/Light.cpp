/*
 * Keeps a light in the render system's list exactly between activation and deactivation. Without a
 * render system both steps do nothing, and the list holds bare pointers, so leaving it matters.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeInfo.h"
#include "platform/render/RenderSystem.h"

namespace vb {

void Light::describe(TypeInfo<Light>& t) {
    t.field("lightType", &Light::type)  // "type" names the component in scene files
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

void Light::onActivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->lights.add(this);
}

void Light::onDeactivate() {
    if (RenderSystem* r = engine().system<RenderSystem>()) r->lights.remove(this);
}

}  // namespace vb
