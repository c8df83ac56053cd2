/*
 * Keeps one record for each Health it has found and listens to that Health's hits and death. A hit
 * stores its source in the record, and a death passes the stored source on as the killer. scan()
 * drops records whose Health is gone and adds the new ones; clear() takes the listeners off again,
 * which has to happen before this object goes, because they point back to it.
 */
#include "missions/hud/HealthWatch.h"

#include <algorithm>

#include "platform/traffic/TrafficDriver.h"

bool HealthWatch::byPlayer(const vb::Entity* source) {
    // Climbs from the source through its parents, so a gun in the player's hand leads to the
    // player. A null source skips the loop and gives false.
    for (const vb::Entity* e = source; e; e = e->parent()) {
        if (e->compareTag("Player")) return true;
        if (auto* driver = e->getComponent<vb::TrafficDriver>();
            driver && driver->status == vb::VehicleStatus::Player)
            return true;
    }
    return false;
}

void HealthWatch::scan(vb::Engine& engine) {
    std::erase_if(watched_, [](const auto& w) { return !w->health; });
    for (vb::Health* health : engine.findAll<vb::Health>(true)) {
        bool known = std::any_of(watched_.begin(), watched_.end(),
                                 [&](const auto& w) { return w->health.get() == health; });
        if (known) continue;
        auto w = std::make_unique<Watched>();
        // The listeners keep this pointer. Each record has its own heap block, so its address
        // holds when watched_ grows or closes up after an erase.
        Watched* raw = w.get();
        raw->health = health;
        raw->hitToken = health->damaged.add([this, raw](vb::Health& h, const vb::Damage& d) {
            // Stored before onHit is called, so that lastSource() already names this hit inside
            // the callback.
            raw->lastSource = d.source;
            if (onHit) onHit(h, d);
        });
        raw->deathToken = health->died.add([this, raw](vb::Entity& dead) {
            if (onDeath) onDeath(dead, raw->lastSource.get());
        });
        watched_.push_back(std::move(w));
    }
}

vb::Entity* HealthWatch::lastSource(const vb::Health& health) const {
    for (const auto& w : watched_)
        if (w->health.get() == &health) return w->lastSource.get();
    return nullptr;
}

void HealthWatch::clear() {
    for (const auto& w : watched_) {
        if (vb::Health* h = w->health.get()) {
            h->damaged.remove(w->hitToken);
            h->died.remove(w->deathToken);
        }
    }
    watched_.clear();
}
