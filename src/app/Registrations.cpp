#include "app/Registrations.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/scene/SceneManager.h"
#include "state/StateTypes.h"

namespace vb {

std::vector<RegisterFn> allRegistrations() {
    return {
        registerSceneTypes,
        registerAudioTypes,
        registerInputTypes,
        registerUiTypes,
        registerPhysicsTypes,
        registerPrefsTypes,
        ::registerStateTypes,
    };
}

}  // namespace vb
