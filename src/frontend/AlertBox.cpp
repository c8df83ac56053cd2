/*
 * Fills the panel's texts and action word, shows it, and acts on that word when the button is
 * clicked.
 */
#include "frontend/AlertBox.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/TypeInfo.h"

void AlertBox::describe(vb::TypeInfo<AlertBox>& t) {
    t.field("titleTxt", &AlertBox::titleTxt)
        .field("descTxt", &AlertBox::descTxt)
        .field("btnTxt", &AlertBox::btnTxt)
        .field("actionBtn", &AlertBox::actionBtn)
        .field("actionOfBtn", &AlertBox::actionOfBtn)
        .method("DoAction", &AlertBox::DoAction);
}

void AlertBox::onActivate() {
    frontend::replaceClick(actionBtn, this, &AlertBox::DoAction);
}

void AlertBox::onDeactivate() {
    // Removes every listener on the button, not only this component's; onActivate binds DoAction
    // again the next time.
    if (vb::Button* b = actionBtn.get()) b->onClick.removeAllListeners();
}

void AlertBox::Setup(const std::string& title, const std::string& des, const std::string& btnString,
                     const std::string& action) {
    frontend::setText(titleTxt, title);
    frontend::setText(descTxt, des);
    frontend::setText(btnTxt, btnString);
    actionOfBtn = action;
    // Shown last, once the texts and the action word are in place.
    entity().setActive(true);
}

void AlertBox::DoAction() {
    // Any other word leaves the panel open.
    if (actionOfBtn == "ok") entity().setActive(false);
}
