#include "frontend/LoadNewSceneStart.h"

#include "platform/scene/SceneManager.h"
#include "platform/core/TypeInfo.h"

void LoadNewSceneStart::describe(vb::TypeInfo<LoadNewSceneStart>& t) {
    t.field("SceneName", &LoadNewSceneStart::SceneName)
        .method("LoadNewScene", &LoadNewSceneStart::LoadNewScene);
}

void LoadNewSceneStart::LoadNewScene() {
    vb::SceneManager::current().loadScene(SceneName);
}
