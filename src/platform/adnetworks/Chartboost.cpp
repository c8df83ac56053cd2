/*
 * Caches interstitials per location once created with an id and a signature. update() provides the
 * time for requests and reports failed loads; a show goes through the presenter, whose closing
 * callback frees the slot and, with auto-caching on, fills it again.
 */
#include "platform/adnetworks/Chartboost.h"

#include "platform/adnetworks/AdPresenter.h"
#include "platform/core/Log.h"

namespace vb {

Chartboost::Chartboost(AdPresenter& presenter, const AdBehaviour& interstitial)
    : interstitialBehaviour(interstitial), presenter_(presenter) {}

void Chartboost::createWithAppId(const std::string& appId, const std::string& appSignature) {
    if (created_) return;
    if (appId.empty() || appSignature.empty()) {
        log("Chartboost: create refused: no app id or app signature");
        return;
    }
    created_ = true;
    log("Chartboost: started");
}

void Chartboost::cacheInterstitial(const std::string& location) {
    if (!created_) {
        log("Chartboost: cache ignored: not created");
        return;
    }
    interstitials_[location].request(now_, interstitialBehaviour);
}

bool Chartboost::hasInterstitial(const std::string& location) const {
    auto it = interstitials_.find(location);
    return created_ && it != interstitials_.end() && it->second.ready();
}

bool Chartboost::caching(const std::string& location) const {
    auto it = interstitials_.find(location);
    // Needs no created_ check, because slots come into being only after creation.
    return it != interstitials_.end() && it->second.loading();
}

void Chartboost::showInterstitial(const std::string& location) {
    auto it = interstitials_.find(location);
    if (!created_ || it == interstitials_.end() || !it->second.ready()) {
        log("Chartboost: no interstitial cached at \"" + location + "\"");
        return;
    }
    AdSlot& slot = it->second;
    auto closed = [this, &slot] {
        // Has to come before the request, which a slot that is still showing would ignore.
        slot.endShow();
        if (autoCache_) slot.request(now_, interstitialBehaviour);
    };
    // A refused show leaves the ad cached for another try.
    if (presenter_.present("Chartboost", "interstitial", closed)) slot.beginShow();
}

void Chartboost::update(double now) {
    now_ = now;
    for (auto& [location, slot] : interstitials_)
        if (slot.update(now) == AdSlot::Change::LoadFailed)
            didFailToLoadInterstitial.invoke(location, kNoAdFound);
}

}  // namespace vb
