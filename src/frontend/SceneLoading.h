#pragma once
// A loading panel with a percentage and a bar, for any scene by name or build index; panels in the
// scenes call it (the open world is entered through it).
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SceneLoading : public vb::Component {
public:
    static void describe(vb::TypeInfo<SceneLoading>& t);

    float percentage = 0.0f;
    float fillerAmount = 0.0f;
    vb::Ref<vb::Text> PercentageTxt;
    vb::Ref<vb::Image> BarFiller;
    bool ShowAds = false;
    bool isLoadingScene = false;
    std::shared_ptr<vb::SceneLoadOperation> AsyncLoading;

    void OpenScene(const std::string& SceneName);
    void OpenScene(int SceneID);

    // The rounded percentage with at least two digits and a percent sign: 5.2 shows as 05%.
    static std::string PercentText(float percent);

    void onActivate() override;
    void onFrame() override;

private:
    // Scene-wired forms: methods called from a scene take their argument by value.
    void OpenSceneByName(std::string SceneName) { OpenScene(SceneName); }
    void OpenSceneByIndex(int SceneID) { OpenScene(SceneID); }
    void Started(std::shared_ptr<vb::SceneLoadOperation> operation);
    void Show(float progress);
};
