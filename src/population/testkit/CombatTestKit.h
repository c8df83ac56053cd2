/*
 * Builds a test world with ground from a fixture and offers helpers that add a player or an
 * instance of a template. The player should be added before anything that looks for it in its
 * first run, and before controller() is called, which follows a pointer that addPlayer sets. Time
 * moves only when the test steps the world.
 */
#pragma once
// A small arena for the fighters' and destructibles' tests: walkable ground, a player on foot with
// its health and controller, and the real enemy templates.
#include "platform/animation/AnimationSystem.h"
#include "platform/character/CharacterTypes.h"
#include "platform/character/Health.h"
#include "platform/character/PlayerController.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/testkit/PhysicsTestKit.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneBuilder.h"
#include "population/CombatTypes.h"

namespace combatkit {

struct CombatArena {
    vb::TestWorld world{{vb::registerRenderTypes, vb::registerMinimapTypes, vb::registerNavigationTypes,
                         vb::registerAnimationTypes, vb::registerPhysicsTypes, registerCombatTypes}};
    vb::Entity* player = nullptr;

    CombatArena() {
        // Physics and frames share one interval of a sixtieth of a second, so the two stay in pace
        // and 60 steps make one second.
        world.engine().clock().fixedDeltaTime = 1.0f / 60.0f;
        world.frameTime = 1.0f / 60.0f;
        EXPECT_TRUE(world.loadFixture("nav_plane_box.json"));
    }
    // A player standing at `at`, with `health` points.
    vb::Entity& addPlayer(const vb::Vec3& at, float health = 100.0f) {
        vb::Entity& p = vb::testkit::makeBox(world, "Player", at, vb::Vec3(0.5f, 1.8f, 0.5f), 0.0f);
        // Raises the box by half its height of 1.8, so that the entity's position is at the feet.
        p.getComponent<vb::BoxCollider>()->center(vb::Vec3(0, 0.9f, 0));
        p.tag("Player");
        auto& h = p.addComponent<vb::Health>();
        h.maxHealth(health);
        h.currentHealth(health);
        p.addComponent<vb::PlayerController>();
        player = &p;
        return p;
    }
    vb::PlayerController& controller() { return *player->getComponent<vb::PlayerController>(); }
    vb::Entity& place(const std::string& templatePath, const vb::Vec3& at) {
        vb::Asset<vb::Template> t = world.engine().assets().load<vb::Template>(templatePath);
        EXPECT_TRUE(t) << templatePath;
        vb::Entity* e = vb::instantiate(t, at, vb::Quat(1, 0, 0, 0));
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_NE(e, nullptr);
        return *e;
    }
};

}  // namespace combatkit
