/*
 * Registers LoadNewScene under the same string that onFirstRun hands to invoke, so renaming it
 * means changing both places.
 */
#include "frontend/LoadNewSceneStart.h"

#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneManager.h"

void LoadNewSceneStart::describe(vb::TypeInfo<LoadNewSceneStart>& t) {
    t.field("SceneName", &LoadNewSceneStart::SceneName)
        .method("LoadNewScene", &LoadNewSceneStart::LoadNewScene);
}

void LoadNewSceneStart::LoadNewScene() {
    vb::SceneManager::current().loadScene(SceneName);
}
