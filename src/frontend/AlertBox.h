#pragma once
// A one-button alert panel: a title, a text and a button whose action word decides what it does; "ok"
// closes the alert.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class AlertBox : public vb::Component {
public:
    static void describe(vb::TypeInfo<AlertBox>& t);

    vb::Ref<vb::Text> titleTxt;
    vb::Ref<vb::Text> descTxt;
    vb::Ref<vb::Text> btnTxt;
    vb::Ref<vb::Button> actionBtn;
    std::string actionOfBtn;

    void Setup(const std::string& title, const std::string& des, const std::string& btnString,
               const std::string& action);
    void DoAction();

    void onActivate() override;
    void onDeactivate() override;
};
