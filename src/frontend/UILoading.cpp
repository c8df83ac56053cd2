/*
 * Starts a delayed asynchronous scene load and mirrors its progress in the fill bar. Nothing
 * happens until Init is called, which StartInScene does for the first loading screen it finds.
 */
#include "frontend/UILoading.h"

#include "ads/IntegrationManager.h"
#include "frontend/FrontendWidgets.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

void UILoading::describe(vb::TypeInfo<UILoading>& t) {
    t.field("img_Loading", &UILoading::img_Loading)
        .method("Init", &UILoading::Init)
        .method("LoadScene", &UILoading::LoadScene);
}

void UILoading::Init() {
    if (IntegrationManager* ads = IntegrationManager::Instance()) ads->GameEvent(EventName::OnLoading);
    invoke("LoadScene", kLoadDelay);
}

void UILoading::LoadScene() {
    syn = vb::SceneManager::current().loadSceneAsync(kPlaySceneBuildIndex);
}

void UILoading::onFrame() {
    // Empty until LoadScene has run, so the bar is not touched during the delay.
    if (syn) frontend::setFill(img_Loading, syn->progress);
}

bool UILoading::StartInScene(vb::Engine& engine) {
    UILoading* loading = engine.findFirst<UILoading>();
    if (!loading) {
        vb::log("No active UILoading in the scene: the loading screen cannot start");
        return false;
    }
    loading->Init();
    return true;
}
