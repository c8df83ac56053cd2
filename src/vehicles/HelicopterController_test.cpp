#include "vehicles/HelicopterController.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/testing/TestWorld.h"
#include "vehicles/HeliInputJoystick.h"
#include "vehicles/HeliRotorController.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;
using Tarnwick::ControlMode;
using Tarnwick::HelicopterController;
using Tarnwick::HeliRotorController;

namespace {

// A helicopter body in the air with its model, rotors and controller, and the helicopter stick.
struct Sky {
    TestWorld world{{registerVehiclesTypes}};
    Entity* body = nullptr;
    HelicopterController* heli = nullptr;
    Tarnwick::HeliInputJoystick* stick = nullptr;

    explicit Sky(float height = 50.0f) {
        Entity& b = world.create("Helicopter");
        b.setActive(false);
        b.transform().position(Vec3(0, height, 0));
        auto& rb = b.addComponent<RigidBody>();
        rb.mass(1000.0f);
        rb.useGravity(false);
        b.addComponent<BoxCollider>();
        world.create("Model", &b);
        Entity& rotor = world.create("Rotor", &b);
        auto& main = rotor.addComponent<HeliRotorController>();
        heli = &b.addComponent<HelicopterController>();
        heli->HelicopterModel = &rb;
        heli->MainRotorController = &main;
        heli->IsOnGround = false;
        Entity& s = world.create("Stick");
        stick = &s.addComponent<Tarnwick::HeliInputJoystick>();
        b.setActive(true);
        body = &b;
        world.step();
    }
    Input& input() { return *world.engine().system<Input>(); }
    void holdKey(const char* key, int frames) {
        input().pressKey(key);
        world.step(frames);
        input().releaseKey(key);
        world.step();
    }
    RigidBody& rb() { return *body->getComponent<RigidBody>(); }
};

}  // namespace

TEST(HelicopterController, ThrottleStepsPerFrameAndStaysBetweenNoneAndFull) {
    Sky s;
    s.heli->EngineForce(99.5f);
    s.holdKey("E", 1);
    EXPECT_FLOAT_EQ(s.heli->EngineForce(), 100.0f);
    s.heli->EngineForce(0.2f);
    s.holdKey("Q", 1);
    EXPECT_FLOAT_EQ(s.heli->EngineForce(), 0.0f);
    s.holdKey("E", 10);
    EXPECT_FLOAT_EQ(s.heli->EngineForce(), 10.0f);
    // The rotors and the engine follow the force: 10 x 80 is past the main rotor's top speed.
    EXPECT_FLOAT_EQ(s.heli->MainRotorController->RotarSpeed(), 360.0f);
    s.heli->activeControl = false;
    s.holdKey("E", 10);
    EXPECT_FLOAT_EQ(s.heli->EngineForce(), 10.0f);
}

// Lift is the full engine force per unit mass on the ground and nothing at EffectiveHeight.
TEST(HelicopterController, LiftFadesToNothingAtTheEffectiveHeight) {
    for (float height : {0.0f, 50.0f, 100.0f, 150.0f}) {
        SCOPED_TRACE(height);
        Sky s(height);
        s.heli->EngineForce(20.0f);
        s.world.run(0.5f);
        float expected = 20.0f * std::max(0.0f, 1.0f - height / 100.0f);
        EXPECT_NEAR(s.rb().velocity().y, expected * 0.5f, expected * 0.05f + 0.05f);
    }
}

TEST(HelicopterController, TurnInputEasesUnderForwardInput) {
    struct Case {
        Vec2 move;
        float turnInput;
    };
    for (const Case& c :
         {Case{{1, 1}, 0.5f}, Case{{1, 0}, 1.0f}, Case{{1, -0.5f}, 1.0f}, Case{{-1, 0.5f}, -1.0f}}) {
        Sky s;
        s.heli->controlMode = ControlMode::joystick;
        s.heli->activeControl = false;  // nothing moves the input but the test
        s.heli->hMove = c.move;
        float dt = Time::deltaTime();  // called outside a step: the frame time
        s.heli->MoveProcess();
        EXPECT_NEAR(s.heli->turn(), 10.0f * c.turnInput * std::min(1.0f, dt * 10.0f), 1e-4f)
            << c.move.x << "," << c.move.y;
    }
}

// A released stick settles into a slow forward cruise; in the other layouts, and on the ground, the
// stick changes nothing.
TEST(HelicopterController, TheStickSteersOnlyInTheJoystickLayoutInTheAir) {
    Sky s;
    s.heli->controlMode = ControlMode::joystick;
    s.world.run(1.0f);
    EXPECT_NEAR(s.heli->hMove.y, 0.2f, 1e-4f);
    EXPECT_NEAR(s.heli->hMove.x, 0.0f, 1e-4f);
    s.world.run(2.0f);
    float z = s.body->transform().position().z;
    s.world.run(1.0f);
    EXPECT_GT(s.body->transform().position().z, z);  // 0.2 x ForwardForce keeps pushing

    for (auto [mode, ground] : {std::pair{ControlMode::buttons, false}, std::pair{ControlMode::tilt, false},
                                std::pair{ControlMode::joystick, true}}) {
        Sky t;
        t.heli->controlMode = mode;
        t.heli->IsOnGround = ground;
        t.heli->hMove = Vec2(0.5f, 0.5f);
        t.heli->activeControl = true;
        t.stick->onPointerDown({});
        PointerEvent drag;
        drag.position = Vec2(100, 0);
        t.stick->onDrag(drag);
        t.world.run(0.5f);
        if (ground)
            EXPECT_EQ(t.heli->hMove, Vec2(0.5f, 0.5f));
        else
            EXPECT_LT(t.heli->hMove.x, 0.5f);  // eased back toward what the keys hold: nothing
        EXPECT_FLOAT_EQ(Input::current().virtualInput().axis("Move Horizontal"), 1.0f);
    }
}

TEST(HelicopterController, TheRotorAngleWrapsAt360) {
    Sky s;
    s.world.frameTime = 0.05f;
    s.heli->MainRotorController->RotarSpeed(360.0f);
    s.world.run(1.25f);
    float a = s.heli->MainRotorController->angle();
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
    EXPECT_NEAR(a, 90.0f, 18.5f);
}
