#pragma once
// A headless world for the hero levels' tests, with every game type, and the three kinds of target the
// powers' damage rules know: an arena enemy, an AI enemy of the character package and the player.
#include <string>

#include <vector>

#include "app/Registrations.h"
#include "platform/character/AIEnemy.h"
#include "platform/character/Health.h"
#include "platform/character/PlayerController.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "population/EnemyHealthHandlerCustom.h"

namespace herotest {

// How many power hits of 100 an arena enemy has taken.
inline int hitsTaken(const EnemyHealthHandlerCustom& enemy) {
    return int((enemy.HitPoints - enemy.CurrentHitPoints) / 100.0f + 0.5f);
}

struct HeroWorld {
    vb::TestWorld world{vb::allRegistrations()};  // every game type, so the real scenes load

    vb::PreferenceStore& prefs() { return vb::PreferenceStore::current(); }
    vb::Input& input() { return *world.engine().system<vb::Input>(); }
    vb::Engine& engine() { return world.engine(); }

    vb::Entity& ground() {
        vb::Entity& g = world.create("Ground");
        g.transform().position(vb::Vec3(0, -0.5f, 0));
        g.addComponent<vb::BoxCollider>().size(vb::Vec3(100, 1, 100));
        return g;
    }
    // A standing body with a capsule, tagged, at a place.
    vb::Entity& body(const std::string& name, const std::string& tag, const vb::Vec3& at) {
        vb::Entity& e = world.create(name);
        e.tag(tag);
        e.transform().position(at);
        auto& rb = e.addComponent<vb::RigidBody>();
        rb.isKinematic(true);
        e.addComponent<vb::CapsuleCollider>();
        return e;
    }
    // An arena enemy with 100 hit points in the melee enemies' own health component.
    EnemyHealthHandlerCustom& enemy(const vb::Vec3& at, const std::string& tag = "Enemy") {
        return body("Enemy", tag, at).addComponent<EnemyHealthHandlerCustom>();
    }
    // An AI enemy of the character package, standing: its health and its controller.
    vb::Health& aiEnemy(const vb::Vec3& at, const std::string& tag = "Enemy") {
        vb::Entity& e = body("AIEnemy", tag, at);
        vb::Health& health = e.addComponent<vb::Health>();
        e.addComponent<vb::AIEnemy>();
        return health;
    }
    // The player: health under the player's controller.
    vb::Health& player(const vb::Vec3& at) {
        vb::Entity& p = body("Player", "Player", at);
        vb::Health& health = p.addComponent<vb::Health>();
        p.addComponent<vb::PlayerController>();
        return health;
    }
};

}  // namespace herotest
