#pragma once
// A flat yard with the player, the two cameras, the vehicle hub and one of each vehicle kind, for the
// boarding tests: the player is put beside a vehicle and boards by the keys a player presses.
#include <functional>
#include <string>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/testing/TestWorld.h"
#include "population/CombatTypes.h"
#include "shooter/ShooterTypes.h"
#include "vehicles/AIContoller.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/VehiclesTypes.h"

namespace vehiclekit {

struct Yard {
    // The player template brings its hazards and its guns.
    vb::TestWorld world{{vb::registerPrefsTypes, vb::registerAnimationTypes, registerVehiclesTypes,
                         registerCombatTypes, registerShooterTypes}};
    DriveVehicle* drive = nullptr;

    Yard() {
        if (!world.loadFixture("vehicles_yard.json"))
            throw std::runtime_error(world.log().empty() ? "vehicles_yard.json" : world.log().back());
        drive = world.engine().findFirst<DriveVehicle>();
        world.step(30);  // everything settles on its wheels
    }
    vb::Input& input() { return *world.engine().system<vb::Input>(); }
    vb::Entity& player() { return drive->entity(); }
    vb::Entity& vehicle(const std::string& name) { return *world.engine().find(name); }
    vb::AnimationController& animator() { return *drive->animator; }

    // Puts the player on his feet at the vehicle's handle point and lets a physics step see him there.
    void standAtHandle(const std::string& name) {
        vb::Entity* handle = vehicle(name).findDescendant("HandleTrigger");
        vb::Vec3 at = handle->transform().position();
        player().transform().position(vb::Vec3(at.x, 0.02f, at.z));
        world.step(3);
    }
    // Holds a key for a number of frames.
    void press(const std::string& key, int frames = 3) {
        input().pressKey(key);
        world.step(frames);
        input().releaseKey(key);
        world.step();
    }
    // Steps until the condition holds; false when it has not within the time.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds / world.frameTime); ++i) {
            if (done()) return true;
            world.step();
        }
        return done();
    }
};

}  // namespace vehiclekit
