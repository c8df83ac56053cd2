#pragma once
#include <stdexcept>

// The player with the game's guns on a flat range, a Health dummy 10 m ahead, driven by the engine's
// input as a player would: mouse buttons, keys and the on-screen button names.
#include "platform/animation/AnimationSystem.h"
#include "platform/character/AimCanvas.h"
#include "platform/character/CharacterTypes.h"
#include "platform/character/Health.h"
#include "platform/character/Inventory.h"
#include "platform/character/OnFootCamera.h"
#include "platform/character/ShooterManager.h"
#include "platform/input/Input.h"
#include "platform/physics/testkit/PhysicsTestKit.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/render/RenderSystem.h"
#include "population/CombatTypes.h"
#include "shooter/ShooterTypes.h"
#include "shooter/vShooterMeleeInput.h"
#include "shooter/vShooterWeapon.h"
#include "vehicles/VehiclesTypes.h"

namespace vb::testkit {

inline std::vector<RegisterFn> shooterRegistrations() {
    // The combat and vehicle types for the player's own parts (its controller, water, driving).
    return {registerRenderTypes,    registerPrefsTypes,    registerAnimationTypes,  registerPhysicsTypes,
            registerCharacterTypes, ::registerCombatTypes, ::registerVehiclesTypes, registerShooterTypes};
}

struct Range {
    // selectedWeapon: the store's index of the weapon to play with (0: leave the key unset).
    explicit Range(int selectedWeapon = 1) : world(shooterRegistrations()) {
        if (selectedWeapon) PreferenceStore::current().setInt("selectedWeapon", selectedWeapon);
        if (!world.loadFixture("shooter_range.json"))
            throw std::runtime_error("the range did not load: " +
                                     (world.log().empty() ? "" : world.log().back()));
        player = world.engine().findWithTag("Player");
        input = player->getComponent<vShooterMeleeInput>();
        manager = player->getComponent<ShooterManager>();
        camera = world.engine().findWithTag("MainCamera")->getComponent<OnFootCamera>();
        dummy = world.engine().find("Dummy")->getComponent<Health>();
        canvas = world.engine().findFirst<AimCanvas>();
        world.step(2);
    }
    Input& keys() { return *world.engine().system<Input>(); }
    vShooterWeapon* gun() const { return input->weapon(); }
    // Raises the camera and turns it a little left, so its axis (over the right shoulder) meets the
    // dummy's chest.
    void lookLevel() { look(yawToDummy, pitchToLevel); }
    void look(float dx, float dy) {
        mouse_ += Vec2(dx, dy);
        keys().moveMouse(mouse_);
        world.step();
    }
    float pitchToLevel = 60.0f;
    float yawToDummy = -15.0f;  // pixels of mouse: about 12 degrees up
    void aim(bool on) {
        if (on)
            keys().pressMouseButton(1);
        else
            keys().releaseMouseButton(1);
        world.step();
    }
    // A press and release, then a wait longer than any gun's pace.
    void click(float wait = 1.3f) {
        keys().pressMouseButton(0);
        world.step(2);
        keys().releaseMouseButton(0);
        world.run(wait);
    }
    void tap(const char* key) {
        keys().pressKey(key);
        world.step(2);
        keys().releaseKey(key);
        world.step(2);
    }

    TestWorld world;
    Entity* player = nullptr;
    vShooterMeleeInput* input = nullptr;
    ShooterManager* manager = nullptr;
    OnFootCamera* camera = nullptr;
    Health* dummy = nullptr;
    AimCanvas* canvas = nullptr;

private:
    Vec2 mouse_{0.0f};
};

}  // namespace vb::testkit
