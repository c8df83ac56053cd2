// The two on-screen joysticks, driven by pointer events as the UI's router hands them on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/HeliInputJoystick.h"
#include "vehicles/HelicopterJoystick.h"
#include "vehicles/VehiclesTypes.h"

using namespace vb;
using Tarnwick::HelicopterJoystick;
using Tarnwick::HeliInputJoystick;

namespace {

PointerEvent at(float x, float y) {
    PointerEvent e;
    e.position = Vec2(x, y);
    return e;
}
float axis(const char* name) {
    return Input::current().virtualInput().axis(name);
}

// Places a knob at (200, 150), the rest point the drags below are measured from. The entity stays
// inactive until axesToUse is set, so the component first activates with the right choice of axes.
HeliInputJoystick& knob(TestWorld& w,
                        HeliInputJoystick::AxisOption axes = HeliInputJoystick::AxisOption::Both) {
    Entity& e = w.create("Knob");
    e.setActive(false);
    e.transform().position(Vec3(200, 150, 0));
    auto& j = e.addComponent<HeliInputJoystick>();
    j.axesToUse = axes;
    e.setActive(true);
    w.step();
    return j;
}

}  // namespace

TEST(HeliInputJoystick, DragsWriteAxesInsideTheUnitCircle) {
    struct Case {
        Vec2 drag;
        float horizontal, vertical;
    };
    const float d = 1.0f / std::sqrt(2.0f);
    for (const Case& c :
         {Case{{300, 0}, 1, 0}, Case{{100, 100}, d, d}, Case{{0.9f, 0}, 0, 0}, Case{{-50, 0}, -0.5f, 0}}) {
        TestWorld w{{registerVehiclesTypes}};
        auto& j = knob(w);
        j.onPointerDown(at(200, 150));
        EXPECT_TRUE(j.getHelliInput());
        j.onDrag(at(200 + c.drag.x, 150 + c.drag.y));
        EXPECT_NEAR(axis("Move Horizontal"), c.horizontal, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(axis("Move Vertical"), c.vertical, 1e-5f) << c.drag.x << "," << c.drag.y;
        // The release point is far from the knob on purpose: where the finger lifts must not
        // affect the axis or the rest position.
        j.onPointerUp(at(0, 0));
        EXPECT_FALSE(j.getHelliInput());
        EXPECT_EQ(axis("Move Horizontal"), 0.0f);
        EXPECT_EQ(j.transform().position(), Vec3(200, 150, 0));
    }
}

TEST(HeliInputJoystick, OnlyItsOwnAxesAndNamesNobodyHolds) {
    TestWorld w{{registerVehiclesTypes}};
    auto& vertical = knob(w, HeliInputJoystick::AxisOption::OnlyVertical);
    EXPECT_FALSE(Input::current().virtualInput().axisExists("Move Horizontal"));
    // The offset is (100, 50), but the horizontal part must not count: vertical reads 50 / 100 =
    // 0.5, where scaling the whole offset to length 1 would give about 0.447.
    vertical.onDrag(at(300, 200));
    EXPECT_NEAR(axis("Move Vertical"), 0.5f, 1e-5f);

    auto& second = knob(w);  // "Move Vertical" is taken: it writes nothing there
    // This drag goes 100 pixels straight down, so if the second knob could write the shared name
    // the axis would leave 0.5.
    second.onDrag(at(200, 50));
    EXPECT_NEAR(axis("Move Vertical"), 0.5f, 1e-5f);
    EXPECT_NEAR(axis("Move Horizontal"), 0.0f, 1e-5f);

    vertical.entity().setActive(false);  // gone: its axis leaves the registry
    EXPECT_FALSE(Input::current().virtualInput().axisExists("Move Vertical"));
}

namespace {
// A base-and-stick joystick on a screen canvas, resting at (200, 150).
struct Pad {
    TestWorld world{{registerVehiclesTypes}};
    HelicopterJoystick* stick = nullptr;
    RectTransform* base = nullptr;

    // Both images are anchored to the canvas corner, which lets the tests use the same numbers for
    // pointer positions and anchored positions. The holder is switched on last, once the image
    // references and the axis choice are filled in, because the joystick takes its rest positions
    // from those images.
    explicit Pad(Tarnwick::ControlMovementDirection axes = Tarnwick::ControlMovementDirection::Both) {
        Entity& canvas = world.create("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        auto image = [&](const char* name, Entity* parent) -> Image& {
            Entity& e = world.create(name, parent);
            auto& r = e.addComponent<RectTransform>();
            r.anchorMin(Vec2(0, 0));
            r.anchorMax(Vec2(0, 0));
            r.anchoredPosition(Vec2(200, 150));
            r.sizeDelta(Vec2(60, 60));
            return e.addComponent<Image>();
        };
        Entity& holder = world.create("Joystick", &canvas);
        holder.setActive(false);
        holder.addComponent<RectTransform>();
        Image& b = image("Base", &canvas);
        Image& s = image("Stick", &canvas);
        base = b.getComponent<RectTransform>();
        stick = &holder.addComponent<HelicopterJoystick>();
        stick->JoystickBase = &b;
        stick->Stick = &s;
        stick->JoystickMoveAxis = axes;
        holder.setActive(true);
        world.step();
    }
};
}  // namespace

TEST(HelicopterJoystick, ALockedAxisStaysAtNothing) {
    Pad p(Tarnwick::ControlMovementDirection::Horizontal);
    p.stick->onPointerDown(at(200, 150));
    // The finger moves 25 across and 250 up. The locked vertical part is dropped before the range
    // check, so the offset is 25 of 50 and the horizontal axis reads 0.5.
    p.stick->onDrag(at(225, 400));
    EXPECT_NEAR(axis("Horizontal"), 0.5f, 0.02f);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    p.stick->onPointerUp(at(0, 0));
    EXPECT_FALSE(p.stick->getHelliInput());
    EXPECT_EQ(axis("Horizontal"), 0.0f);
}

// Beyond its range the stick drags the base behind it, so coming back moves the axis at once.
TEST(HelicopterJoystick, DraggedBeyondItsRangeTheBaseFollows) {
    Pad p;
    p.stick->onPointerDown(at(200, 150));
    EXPECT_TRUE(p.stick->getHelliInput());
    // The finger is 200 from the centre and the range is 50, so the base moves by the remaining
    // 150, from 200 to 350.
    p.stick->onDrag(at(400, 150));
    EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);
    EXPECT_NEAR(p.base->anchoredPosition().x, 350.0f, 1.0f);
    // Measured from the new centre at 350 the offset is 30, which reads 0.6. With the centre still
    // at 200 it would be 180 and the axis would stay at 1.
    p.stick->onDrag(at(380, 150));
    EXPECT_LT(axis("Horizontal"), 0.9f);
    p.stick->onPointerUp(at(0, 0));
    EXPECT_NEAR(p.base->anchoredPosition().x, 200.0f, 1e-3f);
}
