#pragma once
// The engine's preference store, opened in the data folder. The writes of a frame are held and, when the
// frame ends, saved in one transaction on the store's writer thread, so the next frame does not wait for
// the disk; writes made outside a frame (start-up loading, quitting) are saved at once.
#include <memory>

#include "platform/core/System.h"
#include "platform/prefs/PreferenceStore.h"

namespace vb {

class Registry;

class PreferenceSystem : public System {
public:
    explicit PreferenceSystem(Engine& engine);
    PreferenceStore& store() { return *store_; }

    void endFrame() override;
    void shutdown() override;

private:
    std::unique_ptr<PreferenceStore> store_;
};

void registerPrefsTypes(Registry& registry);

}  // namespace vb
