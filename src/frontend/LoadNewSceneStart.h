#pragma once
// Loads the scene named on it two seconds after it first runs.
#include <string>

#include "platform/core/Engine.h"

class LoadNewSceneStart : public vb::Component {
public:
    static constexpr float kDelay = 2.0f;

    static void describe(vb::TypeInfo<LoadNewSceneStart>& t);

    std::string SceneName;

    void LoadNewScene();

    void onFirstRun() override { invoke("LoadNewScene", kDelay); }
};
