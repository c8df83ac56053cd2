/*
 * Loads a fixed set of configured placements and shows them through the shared presenter. The SDK
 * and the placement service start separately, each with a game id, and either start requests the
 * loads. Content objects hold only a weak link and a placement id, so a show comes back to the
 * network, which checks the slot again. A closed show starts the next load before its result is
 * reported, and update() repeats loads that failed.
 */
#include "platform/adnetworks/KavellAds.h"

#include "platform/adnetworks/AdPresenter.h"
#include "platform/core/Log.h"

namespace vb {

void KavellContent::show(KavellShowCallbacks callbacks) {
    // Content may outlive its network; the show then reports Failed.
    std::shared_ptr<KavellAds> network = network_.lock();
    if (!network || !showable_) {
        if (callbacks.finished) callbacks.finished(AdShowResult::Failed);
        return;
    }
    network->show(placementId_, std::move(callbacks));
}

void KavellContent::show(std::function<void(AdShowResult)> finished) {
    KavellShowCallbacks callbacks;
    callbacks.finished = std::move(finished);
    show(std::move(callbacks));
}

KavellAds::KavellAds(AdPresenter& presenter, std::string defaultPlacement,
                     const std::map<std::string, AdBehaviour, std::less<>>& placements)
    : presenter_(presenter), defaultPlacement_(std::move(defaultPlacement)) {
    for (const auto& [id, behaviour] : placements) placements_[id].behaviour = behaviour;
}

bool KavellAds::accept(const std::string& gameId, const char* what) const {
    if (!gameId.empty()) return true;
    log(std::string("Kavell: ") + what + " refused: no game id");
    return false;
}

void KavellAds::initialize(const std::string& gameId, bool testMode) {
    if (sdkStarted_ || !accept(gameId, "initialise")) return;
    sdkStarted_ = true;
    testMode_ = testMode;
    log(std::string("Kavell: started") + (testMode ? " in test mode" : ""));
    loadAll();
}

void KavellAds::initializePlacements(const std::string& gameId, bool testMode) {
    if (serviceStarted_ || !accept(gameId, "placement service")) return;
    serviceStarted_ = true;
    // This start can switch test mode on but not off.
    testMode_ = testMode_ || testMode;
    loadAll();
}

void KavellAds::loadAll() {
    // Placements already loading, ready or showing ignore the request, so the second start does
    // not disturb loads from the first.
    for (auto& [id, p] : placements_) p.slot.request(now_, p.behaviour);
}

const KavellAds::Placement* KavellAds::find(std::string_view id) const {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : &it->second;
}

AdBehaviour* KavellAds::behaviour(std::string_view placementId) {
    auto it = placements_.find(placementId);
    return it == placements_.end() ? nullptr : &it->second.behaviour;
}

bool KavellAds::isReady(std::string_view placementId) const {
    const Placement* p = find(placementId);
    return sdkStarted_ && p && p->slot.ready();
}

bool KavellAds::placementReady(std::string_view placementId) const {
    const Placement* p = find(placementId);
    return serviceStarted_ && p && p->slot.ready();
}

std::shared_ptr<KavellContent> KavellAds::getPlacementContent(std::string_view placementId) {
    const Placement* p = find(placementId);
    if (!serviceStarted_ || !p || !p->slot.ready()) return nullptr;
    // The content reserves nothing: two objects for one placement can exist, and the first to show
    // spends the ad. Its showable flag is a copy from this moment.
    return std::make_shared<KavellContent>(weak_from_this(), std::string(placementId), p->behaviour.showable);
}

void KavellAds::show(const std::string& placementId, KavellShowCallbacks callbacks) {
    auto it = placements_.find(placementId);
    auto fail = [&] {
        if (callbacks.finished) callbacks.finished(AdShowResult::Failed);
    };
    if (it == placements_.end() || !it->second.slot.ready()) return fail();
    // Works only while the network is owned by a shared_ptr; otherwise the link is empty and
    // closing would neither free the slot nor report.
    std::weak_ptr<KavellAds> self = weak_from_this();
    // finished is copied and not moved, because fail() still needs the original if the presenter
    // refuses.
    auto closed = [self, placementId, finished = callbacks.finished] {
        std::shared_ptr<KavellAds> network = self.lock();
        if (!network) return;
        Placement& p = network->placements_[placementId];
        p.slot.endShow();
        p.slot.request(network->now_, p.behaviour);  // the next one starts loading at once
        // Comes last, so the caller sees the placement already loading again and may start another
        // show.
        if (finished) finished(p.behaviour.result);
    };
    if (!presenter_.present("Kavell", "\"" + placementId + "\"", closed)) return fail();
    // Marked as showing before started() runs, so that callback finds the placement spent.
    it->second.slot.beginShow();
    if (callbacks.started) callbacks.started();
}

void KavellAds::showBanner(std::string_view placementId) {
    if (!isReady(placementId)) {
        log("Kavell: banner \"" + std::string(placementId) + "\" is not ready; nothing shown");
        return;
    }
    // The slot is not spent: the placement stays ready after its banner is shown.
    presenter_.showBanner("Kavell", "\"" + std::string(placementId) + "\"",
                          bannerPosition_ == KavellBannerPosition::TopCenter);
}

void KavellAds::update(double now) {
    now_ = now;
    for (auto& [id, p] : placements_)
        // A placement that found no ad tries again: that is how the network fills over time.
        if (p.slot.update(now) == AdSlot::Change::LoadFailed) p.slot.request(now, p.behaviour);
}

}  // namespace vb
