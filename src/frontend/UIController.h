#pragma once
// Opens the alert panel with a message, and drops a loading panel onto the main canvas (the panel
// itself decides what loads).
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/Template.h"

class UIController : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIController>& t);

    vb::Ref<vb::Entity> AlertBoxPanel;  // carries an AlertBox
    vb::Ref<vb::Entity> MainCanvas;
    vb::Asset<vb::Template> _LoadingPanel;

    void setAlert(const std::string& title, const std::string& desc, const std::string& btnMsg,
                  const std::string& act);
    void OpenScene(const std::string& SceneName);

private:
    void openSceneByName(std::string SceneName) { OpenScene(SceneName); }  // scene-wired form
};
