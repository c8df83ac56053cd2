#pragma once
// The navigation front end's loading screen: it reports the loading ad event (an interstitial may cover
// it), waits two seconds and then loads the super hero scene (build index 2), its bar following the load.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

class UILoading : public vb::Component {
public:
    static constexpr int kPlaySceneBuildIndex = 2;
    static constexpr float kLoadDelay = 2.0f;

    static void describe(vb::TypeInfo<UILoading>& t);

    vb::Ref<vb::Image> img_Loading;  // a fill bar
    std::shared_ptr<vb::SceneLoadOperation> syn;

    void Init();
    void LoadScene();

    // Calls Init on the scene's loading screen; false (and a line) when the scene has none.
    static bool StartInScene(vb::Engine& engine);

    void onFrame() override;
};
