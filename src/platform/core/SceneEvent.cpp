/*
 * Runs one wired call on the first component of the target that is not destroyed and whose type
 * descriptor matches.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/Entity.h"

namespace vb {

void SceneCall::invoke(const Arg& eventValue) const {
    Entity* entity = target.get();
    if (!entity || !method) return;
    for (const auto& c : entity->components()) {
        if (c->destroyed() || &c->type() != type) continue;
        method->call(*c, hasArgument ? argument : eventValue);
        return;
    }
}

}  // namespace vb
