/*
 * Keeps one slot per zone for interstitials and another set for rewarded ads, and turns their
 * changes into event texts. Loads and the banner need the SDK started, which in turn needs a key.
 * update() supplies the time that requests count from and announces finished loads; a show goes
 * through the shared presenter, whose closing callback frees the slot and sends the final texts.
 */
#include "platform/adnetworks/AppLovin.h"

#include <cstdio>

#include "platform/adnetworks/AdPresenter.h"
#include "platform/core/Log.h"

namespace vb {

namespace {
// "10.0", "2.5": the amount with at least one decimal, as the reward text carries it.
std::string amountText(float amount) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(amount));
    std::string s = buffer;
    // %g drops a zero fraction, so 10 becomes "10" and gets ".0" back, while 2.5 stays as it is.
    // The "e" check leaves "1e+06" alone.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}
std::string zoneName(std::string_view zoneId) {
    return zoneId.empty() ? "default zone" : "zone \"" + std::string(zoneId) + "\"";
}
}  // namespace

AppLovin::AppLovin(AdPresenter& presenter, const AdBehaviour& interstitial, const AdBehaviour& rewarded,
                   float rewardAmount)
    : interstitialBehaviour(interstitial),
      rewardedBehaviour(rewarded),
      rewardAmount(rewardAmount),
      presenter_(presenter) {}

void AppLovin::initializeSdk() {
    if (started_) return;
    if (sdkKey_.empty()) {
        log("AppLovin: initialise refused: no SDK key");
        return;
    }
    started_ = true;
    log("AppLovin: started");
}

bool AppLovin::usable(const char* what) const {
    if (!started_) log(std::string("AppLovin: ") + what + " ignored: the SDK has not started");
    return started_;
}

void AppLovin::preloadInterstitial(std::string_view zoneId) {
    // The first request for a zone creates its slot; the queries use find() and create none.
    if (usable("interstitial preload"))
        interstitials_[std::string(zoneId)].request(now_, interstitialBehaviour);
}

bool AppLovin::hasPreloadedInterstitial(std::string_view zoneId) const {
    auto it = interstitials_.find(zoneId);
    return started_ && it != interstitials_.end() && it->second.ready();
}

void AppLovin::loadRewardedInterstitial(std::string_view zoneId) {
    if (usable("rewarded load")) rewarded_[std::string(zoneId)].request(now_, rewardedBehaviour);
}

bool AppLovin::isRewardedInterstitialReady(std::string_view zoneId) const {
    auto it = rewarded_.find(zoneId);
    return started_ && it != rewarded_.end() && it->second.ready();
}

void AppLovin::showInterstitial(std::string_view zoneId) {
    show(interstitials_, zoneId, false);
}
void AppLovin::showRewardedInterstitial(std::string_view zoneId) {
    show(rewarded_, zoneId, true);
}

void AppLovin::show(std::map<std::string, AdSlot, std::less<>>& slots, std::string_view zoneId,
                    bool rewarded) {
    auto it = slots.find(zoneId);
    const char* kind = rewarded ? "rewarded video" : "interstitial";
    if (!started_ || it == slots.end() || !it->second.ready()) {
        log(std::string("AppLovin: no ") + kind + " ready in the " + zoneName(zoneId));
        return;
    }
    AdSlot& slot = it->second;
    auto closed = [this, &slot, rewarded] {
        // Freed before any text goes out, so a listener can request the next load from inside its
        // handler.
        slot.endShow();
        if (rewarded) {
            // Read at closing time. Finished sends the reward and then VIDEOSTOPPED, Skipped sends
            // only VIDEOSTOPPED, Failed neither; HIDDENINTER follows in each case.
            AdShowResult result = rewardedBehaviour.result;
            if (result == AdShowResult::Finished) say("REWARDAPPROVEDINFO|" + amountText(rewardAmount));
            if (result != AdShowResult::Failed) say("VIDEOSTOPPED");
        }
        say("HIDDENINTER");
    };
    // When another show is on screen the slot stays ready and can be shown later.
    if (!presenter_.present("AppLovin", kind, closed)) return;
    slot.beginShow();
    say("DISPLAYEDINTER");
    if (rewarded) say("VIDEOBEGAN");
}

void AppLovin::showBanner() {
    if (usable("banner")) presenter_.showBanner("AppLovin", "banner", bannerAtTop());
}

// Takes effect at the next showBanner(); a banner already up does not move. A y other than exactly
// kTop means the bottom edge.
void AppLovin::setBannerPosition(float x, float y) {
    bannerX_ = x;
    bannerY_ = y;
}

void AppLovin::updateSlots(std::map<std::string, AdSlot, std::less<>>& slots, double now) {
    // A listener may request a new zone during this loop, since inserting into a std::map leaves
    // its iterators valid.
    for (auto& [zone, slot] : slots) {
        AdSlot::Change change = slot.update(now);
        if (change == AdSlot::Change::Loaded) say("LOADEDINTER");
        if (change == AdSlot::Change::LoadFailed) say("LOADFAILED");
    }
}

void AppLovin::update(double now) {
    // Stored first, so that loads requested by listeners below count from this frame.
    now_ = now;
    updateSlots(interstitials_, now);
    updateSlots(rewarded_, now);
}

}  // namespace vb
