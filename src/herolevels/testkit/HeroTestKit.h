#pragma once
// A headless world for the hero levels' tests: the store, the ad manager's types, physics, animation and
// the character package, plus a small stand-in for the melee enemies' health so the powers' damage rules
// can be seen without the enemies' own code.
#include <string>

#include <vector>

#include "app/Registrations.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/TestWorld.h"

namespace herotest {

// Hit points kept the way the arena enemies keep them: reached by the method name only.
class EnemyHealthStandIn : public vb::Component {
public:
    static void describe(vb::TypeInfo<EnemyHealthStandIn>& t) {
        t.field("CurrentHitPoints", &EnemyHealthStandIn::CurrentHitPoints)
            .method("ApplyDamageCustom", &EnemyHealthStandIn::ApplyDamageCustom);
    }
    float CurrentHitPoints = 100.0f;
    int hits = 0;
    void ApplyDamageCustom(float val) {
        CurrentHitPoints -= val;
        ++hits;
    }
};

inline void registerStandIns(vb::Registry& registry) {
    registry.add<EnemyHealthStandIn>("EnemyHealthHandlerCustom");
}

struct HeroWorld {
    vb::TestWorld world{withStandIns()};

    // Every game type, so the real scenes load (registering a type twice keeps the first).
    static std::vector<vb::RegisterFn> withStandIns() {
        std::vector<vb::RegisterFn> all = vb::allRegistrations();
        all.push_back(registerStandIns);
        return all;
    }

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
    // An arena enemy with 100 hit points in the enemies' own health component.
    EnemyHealthStandIn& enemy(const vb::Vec3& at, const std::string& tag = "Enemy") {
        return body("Enemy", tag, at).addComponent<EnemyHealthStandIn>();
    }
    // An enemy of the character package: plain health.
    vb::Health& aiEnemy(const vb::Vec3& at, const std::string& tag = "Enemy") {
        return body("AIEnemy", tag, at).addComponent<vb::Health>();
    }
    // The player: health and the on-foot input loop.
    vb::Health& player(const vb::Vec3& at) {
        vb::Entity& p = body("Player", "Player", at);
        p.addComponent<vb::CharacterInput>();
        return p.addComponent<vb::Health>();
    }
};

}  // namespace herotest
