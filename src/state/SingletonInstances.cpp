/*
 * Finds the running engine's table of singleton slots.
 */
#include "state/SingletonInstances.h"

#include <stdexcept>

#include "platform/core/Engine.h"

SingletonInstances& SingletonInstances::current() {
    vb::Engine* engine = vb::Engine::currentOrNull();
    SingletonInstances* instances = engine ? engine->system<SingletonInstances>() : nullptr;
    // Reached both when no engine is current and when the engine lacks this system.
    if (!instances) throw std::logic_error("Singleton used in an engine made without registerStateTypes");
    return *instances;
}
