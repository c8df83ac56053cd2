/*
 * Passes alert texts to the AlertBox on the panel and instantiates the loading template under the
 * canvas; when the needed reference is missing, both log a line and return.
 */
#include "frontend/UIController.h"

#include "frontend/AlertBox.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"

void UIController::describe(vb::TypeInfo<UIController>& t) {
    // Scenes find the method as OpenScene, but it is bound to the private form that takes its
    // string by value.
    t.field("AlertBoxPanel", &UIController::AlertBoxPanel)
        .field("MainCanvas", &UIController::MainCanvas)
        .field("_LoadingPanel", &UIController::_LoadingPanel)
        .method("OpenScene", &UIController::openSceneByName);
}

void UIController::setAlert(const std::string& title, const std::string& desc, const std::string& btnMsg,
                            const std::string& act) {
    vb::Entity* panel = AlertBoxPanel.get();
    AlertBox* alert = panel ? panel->getComponent<AlertBox>() : nullptr;
    // Covers both an unset panel and a panel without the component.
    if (!alert) {
        vb::log("UIController on \"" + entity().name() +
                "\": AlertBoxPanel has no AlertBox; alert not shown");
        return;
    }
    alert->Setup(title, desc, btnMsg, act);
}

void UIController::OpenScene(const std::string&) {
    if (!_LoadingPanel) {
        vb::log("UIController on \"" + entity().name() + "\": no _LoadingPanel template to open");
        return;
    }
    vb::instantiate(_LoadingPanel, MainCanvas.get());
}
