#include "app/Registrations.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"

namespace vb {

std::vector<RegisterFn> allRegistrations() {
    return {
        registerSceneTypes,
        registerAudioTypes,
    };
}

}  // namespace vb
