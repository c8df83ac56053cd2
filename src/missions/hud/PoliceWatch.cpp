/*
 * Turns the player's offences into a threat level and the level into police action. Hits and
 * deaths come from HealthWatch, car thefts from comparing traffic states between scans, and shots
 * through ShotFired; each ends in RaiseThreat, which caps the level and redraws the gauge.
 * Reaching the maximum opens the fine panel and lets steerPoliceCars send the police cars after
 * the player. A gauge found hidden in onFrame resets the level, and the next steering pass calls
 * the cars off.
 */
#include "missions/hud/PoliceWatch.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/traffic/TrafficDriver.h"

namespace {
constexpr float kScanSeconds = 0.25f;
constexpr float kChaseRefreshSeconds = 0.5f;  // police cars re-aim at the player this often
constexpr float kHitCooldown = 1.0f;          // a burst of blows on one target is one offence
}  // namespace

void PoliceWatch::describe(vb::TypeInfo<PoliceWatch>& t) {
    t.field("Hud", &PoliceWatch::Hud)
        .field("PoliceTags", &PoliceWatch::PoliceTags)
        .field("ShotCooldown", &PoliceWatch::ShotCooldown)
        .method("RaiseThreat", &PoliceWatch::RaiseThreat)
        .method("ShotFired", &PoliceWatch::ShotFired)
        .method("OccupiedCarTaken", &PoliceWatch::OccupiedCarTaken)
        .method("OpenFinePanel", &PoliceWatch::OpenFinePanel);
}

// Without a gauge the default maximum applies, so the level still has a cap and a chase can still
// start.
int PoliceWatch::maxThreat() const {
    PoliceFine* gauge = Hud ? Hud->PoliceThreat.get() : nullptr;
    return gauge ? gauge->maxThreatLevel : PoliceFine::kDefaultMaxThreatLevel;
}

// Covers police cars, known by their driver's status, and entities known by tag alone.
bool PoliceWatch::isPolice(const vb::Entity& e) const {
    if (auto* driver = e.getComponent<vb::TrafficDriver>();
        driver && driver->status == vb::VehicleStatus::PoliceCar)
        return true;
    return std::any_of(PoliceTags.begin(), PoliceTags.end(),
                       [&](const auto& tag) { return e.compareTag(tag); });
}

void PoliceWatch::onCreate() {
    reportId_ = engine().reportSections().add("hud", [this](nlohmann::json& j) {
        PoliceFine* gauge = Hud ? Hud->PoliceThreat.get() : nullptr;
        j["threat"] = threat_;
        j["finePanel"] = gauge && gauge->finePanel && gauge->finePanel->activeInHierarchy();
    });
}

void PoliceWatch::onFirstRun() {
    healths_.onHit = [this](vb::Health& h, const vb::Damage& d) { onHit(h, d); };
    healths_.onDeath = [this](vb::Entity& dead, vb::Entity* killer) { onDeath(dead, killer); };
    healths_.scan(engine());
}

void PoliceWatch::onDestroy() {
    engine().reportSections().remove(reportId_);
    healths_.clear();
}

// A car the player now drives that the traffic was driving a moment ago had a driver in it.
void PoliceWatch::watchCarThefts() {
    std::vector<Seen> now;
    for (auto* driver : engine().findAll<vb::TrafficDriver>()) {
        auto before =
            std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.driver.get() == driver; });
        // Needs a sighting as AI in the previous scan. A car first seen with the player in it, or
        // one that was in another state before, is no theft.
        if (before != seen_.end() && before->status == vb::VehicleStatus::AI &&
            driver->status == vb::VehicleStatus::Player)
            OccupiedCarTaken();
        now.push_back({driver, driver->status});
    }
    seen_ = std::move(now);
}

void PoliceWatch::RaiseThreat(int amount) {
    if (amount <= 0) return;
    int max = maxThreat();
    bool wasBelow = threat_ < max;
    threat_ = std::min(threat_ + amount, max);
    show();
    // The panel opens on the step up to the maximum, not on each offence after it. With a maximum
    // of 5, going from 4 by 3 stops at 5 and opens it; another offence at 5 only redraws the
    // gauge.
    if (wasBelow && threat_ >= max) OpenFinePanel();
}

void PoliceWatch::ShotFired() {
    float now = vb::Time::time();
    // lastShot_ moves only for a shot that counts, so steady fire still raises the level once per
    // ShotCooldown instead of pushing the next rise away.
    if (now - lastShot_ < ShotCooldown) return;
    lastShot_ = now;
    RaiseThreat(1);
}

void PoliceWatch::OccupiedCarTaken() {
    RaiseThreat(1);
}

void PoliceWatch::OpenFinePanel() {
    PoliceFine* gauge = Hud ? Hud->PoliceThreat.get() : nullptr;
    // This is also registered as a callable method, so it has its own check that there is
    // something to fine.
    if (!gauge || threat_ == 0) return;
    if (vb::Entity* panel = gauge->finePanel.get()) panel->setActive(true);
}

void PoliceWatch::show() {
    if (Hud) Hud->UpdatePoliceThreatStatus(threat_, maxThreat());
}

void PoliceWatch::onHit(vb::Health& health, const vb::Damage& damage) {
    if (!isPolice(health.entity()) || !HealthWatch::byPlayer(damage.source.get())) return;
    float now = vb::Time::time();
    // Drops expired entries and targets that no longer exist, which keeps the list short and
    // leaves just the hits still cooling down.
    std::erase_if(recentHits_, [&](const RecentHit& h) { return !h.target || now - h.at >= kHitCooldown; });
    bool recent = std::any_of(recentHits_.begin(), recentHits_.end(),
                              [&](const RecentHit& h) { return h.target.get() == &health; });
    // An ignored blow does not restart the cooldown. Blows on one officer at 0, 0.6 and 1.1 s
    // raise the level twice, for the first and the third.
    if (recent) return;
    recentHits_.push_back({&health, now});
    RaiseThreat(1);
}

void PoliceWatch::onDeath(vb::Entity& dead, vb::Entity* killer) {
    // The hit cooldown does not apply here, so a kill counts even right after a counted hit.
    if (isPolice(dead) && HealthWatch::byPlayer(killer)) RaiseThreat(1);
}

void PoliceWatch::onFrame() {
    if ((sinceScan_ += vb::Time::unscaledDeltaTime()) >= kScanSeconds) {
        sinceScan_ = 0.0f;
        healths_.scan(engine());
        watchCarThefts();
    }
    // Paying the fine hides the gauge: the police let the player go.
    PoliceFine* gauge = Hud ? Hud->PoliceThreat.get() : nullptr;
    if (threat_ > 0 && gauge && !gauge->entity().activeSelf()) threat_ = 0;
    if ((sinceChase_ += vb::Time::deltaTime()) >= kChaseRefreshSeconds) {
        sinceChase_ = 0.0f;
        steerPoliceCars();
    }
}

void PoliceWatch::steerPoliceCars() {
    // The target is the car the player drives, or else the player on foot.
    const vb::Entity* target = engine().findWithTag("Player");
    auto drivers = engine().findAll<vb::TrafficDriver>();
    for (auto* driver : drivers)
        if (driver->status == vb::VehicleStatus::Player) target = &driver->entity();
    // Below the maximum no car is sent, and cars already chasing are stopped in this same pass.
    // Repeating the call while the chase lasts gives them the target's new position.
    bool chase = threat_ >= maxThreat() && target;
    for (auto* driver : drivers) {
        if (driver->status != vb::VehicleStatus::PoliceCar) continue;
        if (chase)
            driver->chase(target->transform().position());
        else if (driver->chasing())
            driver->stopChase();
    }
}
