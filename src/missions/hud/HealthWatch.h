#pragma once
// Listens to every Health of the scene, including ones spawned later (the street population), and
// reports each hit and each death with who dealt the last blow. New Health components are picked up
// by scan(), which a driver calls a few times a second.
#include <functional>
#include <memory>
#include <vector>

#include "platform/character/Health.h"
#include "platform/core/Engine.h"

class HealthWatch {
public:
    std::function<void(vb::Health&, const vb::Damage&)> onHit;
    std::function<void(vb::Entity& dead, vb::Entity* killer)> onDeath;

    HealthWatch() = default;
    HealthWatch(const HealthWatch&) = delete;
    HealthWatch& operator=(const HealthWatch&) = delete;
    ~HealthWatch() { clear(); }

    void scan(vb::Engine& engine);
    // Who dealt the last hit to a watched Health; null when unknown.
    vb::Entity* lastSource(const vb::Health& health) const;
    void clear();  // stops listening to every Health still alive

    // Whether the player dealt it: the player's own body, anything under it (a gun, a fist), or a
    // vehicle the player drives.
    static bool byPlayer(const vb::Entity* source);

private:
    struct Watched {
        vb::Ref<vb::Health> health;
        vb::Ref<vb::Entity> lastSource;
        int hitToken = 0, deathToken = 0;
    };
    std::vector<std::unique_ptr<Watched>> watched_;
};
