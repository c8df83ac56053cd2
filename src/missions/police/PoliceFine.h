#pragma once
// The police threat gauge of the HUD and its fine panel. The bar slides towards the threat level handed
// in, as a share of maxThreatLevel, at one full bar per second of game time; from the maximum on, the
// police icon blinks red and blue until the gauge is hidden.
#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class PoliceFine : public vb::Component {
public:
    static void describe(vb::TypeInfo<PoliceFine>& t);

    static constexpr int kDefaultMaxThreatLevel = 3;

    vb::Ref<vb::Image> iconPolice;
    vb::Ref<vb::Image> ThreatLevelFiller;
    vb::Ref<vb::Entity> finePanel;
    vb::Ref<vb::Button> payingFineBtn;
    vb::Ref<vb::Button> watchVideoBtn;
    vb::Ref<vb::Button> closeBtn;
    int FineValue = 250;
    int maxThreatLevel = kDefaultMaxThreatLevel;

    bool OnActive = false;
    bool OnSiren = false;
    vb::Color ThreatColorBlink = vb::Color::white();
    float fillThreat = 0.0f;
    float targetFill = 0.0f;

    void setThreatLevel(int level);
    void PayMyFine();
    void closePanel();
    void watchVideo();

    // Red at the start of every 4-second period, blue from the first second to the third.
    static vb::Color sirenColor(float gameTime);

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
};
