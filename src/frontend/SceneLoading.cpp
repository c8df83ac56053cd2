/*
 * Both OpenScene overloads pass their load to Started, which keeps it; onFrame then copies its
 * progress to the bar and text through Show until it is done. Activating the panel sets the
 * display back to zero.
 */
#include "frontend/SceneLoading.h"

#include <cmath>
#include <cstdio>

#include "frontend/FrontendWidgets.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

void SceneLoading::describe(vb::TypeInfo<SceneLoading>& t) {
    t.field("PercentageTxt", &SceneLoading::PercentageTxt)
        .field("BarFiller", &SceneLoading::BarFiller)
        .field("ShowAds", &SceneLoading::ShowAds)
        .method("OpenScene", &SceneLoading::OpenSceneByName)
        .method("OpenSceneByIndex", &SceneLoading::OpenSceneByIndex);
}

std::string SceneLoading::PercentText(float percent) {
    char text[32];
    // The two-digit minimum pads small values, so 0 gives 00%, and 99.6 rounds up to 100%. The l
    // in the format matches the long that lround returns.
    std::snprintf(text, sizeof text, "%02ld%%", std::lround(percent));
    return text;
}

void SceneLoading::onActivate() {
    vb::Time::setTimeScale(1.0f);  // a paused game would never see the bar move
    percentage = 0.0f;
    fillerAmount = 0.0f;
    frontend::setText(PercentageTxt, PercentText(0.0f));
    frontend::setFill(BarFiller, 0.0f);
}

void SceneLoading::OpenScene(const std::string& SceneName) {
    Started(vb::SceneManager::current().loadSceneAsync(SceneName));
}

void SceneLoading::OpenScene(int SceneID) {
    Started(vb::SceneManager::current().loadSceneAsync(SceneID));
}

void SceneLoading::Started(std::shared_ptr<vb::SceneLoadOperation> operation) {
    AsyncLoading = std::move(operation);
    // If no operation came back, the flag is not raised and onFrame has nothing to follow.
    if (AsyncLoading) isLoadingScene = true;
}

void SceneLoading::onFrame() {
    // Once the load is done the display keeps the last progress it was given.
    if (!isLoadingScene || !AsyncLoading || AsyncLoading->isDone) return;
    Show(AsyncLoading->progress);
}

void SceneLoading::Show(float progress) {
    percentage = progress * 100.0f;
    fillerAmount = progress;
    frontend::setFill(BarFiller, progress);
    frontend::setText(PercentageTxt, PercentText(percentage));
}
