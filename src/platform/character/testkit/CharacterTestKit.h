/*
 * Builds a player with a following camera and steps the world a frame at a time, so that tests can
 * watch the movement. spawn must come first, since feet and the component pointers are null until
 * then. Tests then use keys for input and run to let time pass. makeRamp adds sloping ground to
 * walk on.
 */
#pragma once
// A player on foot in a small world, driven by keys through the engine's input.
#include "platform/animation/AnimationSystem.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/CharacterTypes.h"
#include "platform/character/OnFootCamera.h"
#include "platform/input/Input.h"
#include "platform/physics/testkit/PhysicsTestKit.h"
#include "platform/prefs/PreferenceSystem.h"

namespace vb::testkit {

struct Walker {
    explicit Walker(float stepRate = 60.0f)
        : world({registerPrefsTypes, registerAnimationTypes, registerPhysicsTypes, registerCharacterTypes}) {
        // Physics step and frame get the same length, so a test at another rate changes both
        // together.
        world.engine().clock().fixedDeltaTime = 1.0f / stepRate;
        world.frameTime = 1.0f / stepRate;
    }

    Entity& spawn(const Vec3& at = Vec3(0.0f)) {
        Entity& p = world.create("Player");
        p.layer(8);
        p.transform().position(at);
        loco = &p.addComponent<CharacterLocomotion>();
        Entity& cam = world.create("Camera");
        cam.tag("MainCamera");
        camera = &cam.addComponent<OnFootCamera>();
        camera->target = Ref<Entity>(&p);
        input = &p.addComponent<CharacterInput>();
        player = &p;
        return p;
    }
    Vec3 feet() const { return player->transform().position(); }
    Input& keys() { return *world.engine().system<Input>(); }
    // Runs for the time while keeping an eye on the feet each frame.
    template <class F>
    void run(float seconds, F&& watch) {
        // Rounded to the nearest frame: half a second at 60 a second gives 30, even if the
        // division lands just under it.
        int frames = static_cast<int>(seconds / world.frameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.step(1);
            watch(i);
        }
    }
    void run(float seconds) {
        run(seconds, [](int) {});
    }

    TestWorld world;
    Entity* player = nullptr;
    CharacterLocomotion* loco = nullptr;
    OnFootCamera* camera = nullptr;
    CharacterInput* input = nullptr;
};

// A slab whose top face rises along +Z from (0, 0, startZ) at the given angle.
inline Entity& makeRamp(TestWorld& w, float degrees, float startZ, float length = 20.0f) {
    const float thick = 1.0f;
    // A negative pitch lifts the forward axis: at 30 degrees, along is about (0, 0.5, 0.87).
    Quat tilt = math::euler(-degrees, 0.0f, 0.0f);
    Vec3 along = tilt * math::forward(), normal = tilt * math::up();
    Entity& ramp = makeBox(w, "Ramp", Vec3(0.0f), Vec3(10.0f, thick, length), 0.0f);
    ramp.transform().localRotation(tilt);
    // A box is placed by its centre, so it moves half its length up the slope and half its
    // thickness under the surface. That puts the near edge of the top face at startZ; at 30
    // degrees and length 20 the far edge is 10 m up and about 17.3 m further on.
    ramp.transform().localPosition(Vec3(0, 0, startZ) + along * (length * 0.5f) - normal * (thick * 0.5f));
    return ramp;
}

}  // namespace vb::testkit
