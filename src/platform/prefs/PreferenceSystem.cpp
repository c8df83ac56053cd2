/*
 * Builds the store from the engine's data folder, commits what is due when a frame ends and
 * commits again at shutdown; current() finds that same store through the running engine and throws
 * if there is none.
 */
#include "platform/prefs/PreferenceSystem.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vb {

PreferenceSystem::PreferenceSystem(Engine& engine) : System(engine) {
    PreferenceStore::Options options;
    options.dir = engine.options().dataDir;
    options.background = true;  // a frame does not wait for the disk
    if (options.dir.empty()) log("No data folder given: preferences are kept in memory only");
    store_ = std::make_unique<PreferenceStore>(std::move(options));
    // The callback holds a reference, so the engine must still exist whenever the store asks.
    store_->holdWritesWhile([&engine] { return engine.inFrame(); });
}

void PreferenceSystem::endFrame() {
    store_->commitIfDue();
}

void PreferenceSystem::shutdown() {
    store_->commit();
}

PreferenceStore& PreferenceStore::current() {
    Engine* engine = Engine::currentOrNull();
    PreferenceSystem* system = engine ? engine->system<PreferenceSystem>() : nullptr;
    if (!system)
        throw std::logic_error("no preference store: the engine was made without registerPrefsTypes");
    return system->store();
}

void registerPrefsTypes(Registry& registry) {
    registry.system<PreferenceSystem>();
}

}  // namespace vb
