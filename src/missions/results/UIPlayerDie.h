#pragma once
// The death screen: a countdown during which watching a video is offered, then paying a fee from the
// mission cash. The countdown runs once per screen; showing the screen again does not restart it.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class UIPlayerDie : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIPlayerDie>& t);

    float timeToPay = 5.0f;
    vb::Ref<vb::Text> TimeTxt;
    vb::Ref<vb::Text> descriptionTxt;
    vb::Ref<vb::Text> fineTxt;
    vb::Ref<vb::Button> PayFineBtn;
    vb::Ref<vb::Button> WatchVideoBtn;
    vb::Ref<vb::Entity> PayCashPanel;
    vb::Ref<vb::Entity> WatchVideoPanel;

    bool timesUp = false;
    int fine = 0;
    std::string des;

    void SetAttributes(const std::string& recoverMsg, int fineToPay);
    void OnPayingFee();
    void OnWatchVideo();
    bool isTyping() const;

    void onActivate() override;
    void onFrame() override;
};
