/*
 * Checks the registry of on-screen axes and buttons through the Input system of a test world. The
 * tests follow a handle from creation through registration, a name clash and removal to its life
 * after the engine is gone. Button edges need world.step() between a press or release and the
 * question, because they are reported one frame later.
 */
#include "platform/input/VirtualInput.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

TEST(VirtualInput, AxisNameClashKeepsTheFirstOwner) {
    TestWorld world({registerInputTypes});
    VirtualInput& vi = world.engine().system<Input>()->virtualInput();
    auto first = vi.createAxis("Move Horizontal");
    EXPECT_FALSE(vi.axisExists("Move Horizontal"));  // created is not registered
    ASSERT_TRUE(vi.registerAxis(first));
    auto second = vi.createAxis("Move Horizontal");
    EXPECT_FALSE(vi.registerAxis(second));
    EXPECT_TRUE(world.logged("there is already a virtual axis named \"Move Horizontal\" registered"));

    first->update(0.5f);
    second->update(-1.0f);  // the refused one writes to nobody
    EXPECT_FLOAT_EQ(vi.axis("Move Horizontal"), 0.5f);

    second->remove();  // never removes the axis another control owns
    EXPECT_TRUE(first->registered());
    first->remove();
    EXPECT_FALSE(vi.axisExists("Move Horizontal"));
    // The refused axis kept the -1 written to it earlier, and that value becomes visible once it
    // holds the name.
    EXPECT_TRUE(vi.registerAxis(second));  // the name is free again
    EXPECT_FLOAT_EQ(vi.axis("Move Horizontal"), -1.0f);
    vi.unregisterAxis("Move Horizontal");
    EXPECT_FALSE(second->registered());
    EXPECT_FLOAT_EQ(vi.axis("Move Horizontal"), 0.0f);
}

TEST(VirtualInput, SetValueByNameNeedsARegisteredAxis) {
    TestWorld world({registerInputTypes});
    VirtualInput& vi = world.engine().system<Input>()->virtualInput();
    vi.setAxis("Vertical", 1.0f);
    EXPECT_TRUE(world.logged("no virtual axis named \"Vertical\""));
    EXPECT_FALSE(vi.axisExists("Vertical"));
    auto axis = vi.createAxis("Vertical");
    vi.registerAxis(axis);
    vi.setAxis("Vertical", -0.25f);
    EXPECT_FLOAT_EQ(axis->value(), -0.25f);
}

TEST(VirtualInput, ButtonsPressAndReleaseByName) {
    TestWorld world({registerInputTypes});
    VirtualInput& vi = world.engine().system<Input>()->virtualInput();
    world.step();
    vi.press("LeftStickClick");  // nobody registered it: pressing creates it
    EXPECT_TRUE(vi.buttonExists("LeftStickClick"));
    EXPECT_TRUE(vi.button("LeftStickClick"));
    world.step();
    EXPECT_TRUE(vi.buttonDown("LeftStickClick"));
    // Released in the same frame that reports the down edge; the hold ends at once and the up edge
    // follows after the next step.
    vi.release("LeftStickClick");
    EXPECT_FALSE(vi.button("LeftStickClick"));
    world.step();
    EXPECT_FALSE(vi.buttonDown("LeftStickClick"));
    EXPECT_TRUE(vi.buttonUp("LeftStickClick"));
    world.step();
    EXPECT_FALSE(vi.buttonUp("LeftStickClick"));

    auto mine = vi.createButton("LeftStickClick");
    // The button that press() created still holds the name, so another one is refused until that
    // is unregistered.
    EXPECT_FALSE(vi.registerButton(mine));
    vi.unregisterButton("LeftStickClick");
    EXPECT_TRUE(vi.registerButton(mine));
    EXPECT_FALSE(vi.button("Jump"));  // reading never creates
    EXPECT_FALSE(vi.buttonExists("Jump"));
}

TEST(VirtualInput, HandlesOutliveTheEngineSafely) {
    std::shared_ptr<VirtualInput::Axis> axis;
    {
        // The inner scope destroys the engine while the handle lives on. Its weak reference then
        // finds no owner, so registered() is false and remove() returns early.
        TestWorld world({registerInputTypes});
        VirtualInput& vi = world.engine().system<Input>()->virtualInput();
        axis = vi.createAxis("Throttle");
        vi.registerAxis(axis);
    }
    EXPECT_FALSE(axis->registered());
    axis->remove();
}
