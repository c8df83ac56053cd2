#pragma once
// A self-removing loader: it starts a scene load, moves its bar with the progress and takes its own
// entity away once the load is over.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

class Loading : public vb::Component {
public:
    static void describe(vb::TypeInfo<Loading>& t);

    vb::Ref<vb::Image> bar;
    std::shared_ptr<vb::SceneLoadOperation> a;

    void levelName(const std::string& levelName);
    void levelName(int levelNo);

    void onFrame() override;

private:
    // Scene-wired forms: methods called from a scene take their argument by value.
    void levelNameByName(std::string name) { levelName(name); }
    void levelNameByIndex(int levelNo) { levelName(levelNo); }
};
