/*
 * Drives the threat gauge and its fine panel. setThreatLevel() stores a target for the bar and, at
 * the maximum, starts the siren; onFrame() then moves the bar and blinks the icon over the
 * following frames. Nothing moves until a first level has been set. Deactivating the component
 * returns it to its quiet state, which is also how a paid fine ends.
 */
#include "missions/police/PoliceFine.h"

#include "missions/call/MissionCash.h"
#include "missions/call/ScreenWidgets.h"
#include "platform/core/TypeInfo.h"

void PoliceFine::describe(vb::TypeInfo<PoliceFine>& t) {
    t.field("iconPolice", &PoliceFine::iconPolice)
        .field("ThreatLevelFiller", &PoliceFine::ThreatLevelFiller)
        .field("finePanel", &PoliceFine::finePanel)
        .field("payingFineBtn", &PoliceFine::payingFineBtn)
        .field("watchVideoBtn", &PoliceFine::watchVideoBtn)
        .field("closeBtn", &PoliceFine::closeBtn)
        .field("FineValue", &PoliceFine::FineValue)
        .field("maxThreatLevel", &PoliceFine::maxThreatLevel)
        .method("setThreatLevel", &PoliceFine::setThreatLevel)
        .method("PayMyFine", &PoliceFine::PayMyFine)
        .method("closePanel", &PoliceFine::closePanel)
        .method("watchVideo", &PoliceFine::watchVideo);
}

void PoliceFine::onActivate() {
    missionui::replaceClickAction(payingFineBtn, *this, &PoliceFine::PayMyFine);
    missionui::replaceClickActionWithNothing(watchVideoBtn);
    missionui::replaceClickAction(closeBtn, *this, &PoliceFine::closePanel);
    missionui::setShown(finePanel, false);
}

// maxThreatLevel goes back to its default as well, so a different maximum has to be set again
// after the gauge returns.
void PoliceFine::onDeactivate() {
    OnSiren = false;
    OnActive = false;
    maxThreatLevel = kDefaultMaxThreatLevel;
    fillThreat = 0.0f;
    targetFill = 0.0f;
}

void PoliceFine::setThreatLevel(int level) {
    OnActive = true;
    fillThreat = static_cast<float>(level);
    // Both values are made float because integer division would lose the fraction: level 2 of 5
    // gives 0.4, not 0.
    targetFill = static_cast<float>(level) / static_cast<float>(maxThreatLevel);
    if (level >= maxThreatLevel) {
        OnSiren = true;
    } else if (vb::Image* icon = iconPolice.get()) {
        icon->color = vb::Color::white();
    }
}

// pingPong runs from 0 to 2 and back in four seconds, and clamping holds the part above 1 at blue.
// The icon is red at 0, half way at 0.5, blue from 1 to 3 and red again at 4.
vb::Color PoliceFine::sirenColor(float gameTime) {
    return vb::Color::lerp(vb::Color::red(), vb::Color::blue(),
                           vb::math::clamp01(vb::math::pingPong(gameTime, 2.0f)));
}

void PoliceFine::onFrame() {
    if (!OnActive) return;
    // The bar moves by at most 1 per second, so going from empty to 0.4 takes 0.4 seconds,
    // whatever the frame rate.
    if (vb::Image* bar = ThreatLevelFiller.get())
        bar->fillAmount(vb::math::moveTowards(bar->fillAmount(), targetFill, vb::Time::deltaTime()));
    if (OnSiren) {
        ThreatColorBlink = sirenColor(vb::Time::time());
        if (vb::Image* icon = iconPolice.get()) icon->color = ThreatColorBlink;
    }
}

void PoliceFine::PayMyFine() {
    // A payment that does not go through leaves the threat and the panel as they are.
    if (!missionui::payFromMissionCash(FineValue)) return;
    // Switching the entity off leads to onDeactivate(), which clears the threat and the siren.
    entity().setActive(false);
}

// Hides the panel only; the threat level and the siren carry on.
void PoliceFine::closePanel() {
    missionui::setShown(finePanel, false);
}

void PoliceFine::watchVideo() {}
