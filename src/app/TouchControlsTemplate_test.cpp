// The game's on-screen controls (assets/templates/onfoot_touch_controls.json) over a walking player: which
// branch shows when, that they fit every screen shape, and that a thumb on the stick walks the player.
#include <gtest/gtest.h>

#include "app/Registrations.h"
#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/OnFootCamera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchStick.h"
#include "platform/ui/UiSystem.h"

using namespace vb;

namespace {

// A player on a wide floor, with the controls over it.
struct Play {
    // Declared first and so destroyed last; the pointers below refer to objects that live in this
    // world.
    TestWorld world{allRegistrations()};
    Entity* controls = nullptr;
    // The two branches of the template. They stay null when it could not be loaded or has no child
    // of that name.
    Entity* onFoot = nullptr;
    Entity* driving = nullptr;
    CharacterLocomotion* loco = nullptr;
    CharacterInput* input = nullptr;
    Entity* player = nullptr;

    Play() {
        // With its centre at -0.5 and a height of 1, the floor's top lies at y = 0, just below the
        // player's start at 0.1.
        Entity& ground = world.create("Ground");
        ground.transform().position(Vec3(0.0f, -0.5f, 0.0f));
        ground.addComponent<BoxCollider>().size(Vec3(60.0f, 1.0f, 60.0f));
        player = &world.create("Player");
        player->tag("Player");
        player->layer(8);
        player->transform().position(Vec3(0.0f, 0.1f, 0.0f));
        loco = &player->addComponent<CharacterLocomotion>();
        Entity& cam = world.create("Camera");
        cam.tag("MainCamera");
        cam.addComponent<OnFootCamera>().target = Ref<Entity>(player);
        input = &player->addComponent<CharacterInput>();
        std::string error;
        auto asset = world.engine().assets().load<Template>("templates/onfoot_touch_controls.json", error);
        // Failures are noted without stopping, since a constructor cannot use the ASSERT macros;
        // tests that need a branch check it themselves.
        EXPECT_TRUE(error.empty()) << error;
        controls = instantiate(asset);
        EXPECT_NE(controls, nullptr) << (world.log().empty() ? "" : world.log().back());
        onFoot = controls ? controls->findChild("OnFoot") : nullptr;
        driving = controls ? controls->findChild("Driving") : nullptr;
    }
    // Looks at the whole chain of parents, so a branch under a hidden parent does not count as
    // shown.
    bool shown(Entity* branch) const { return branch && branch->activeInHierarchy(); }
    Input& keys() { return *world.engine().system<Input>(); }
    Vec3 feet() const { return player->transform().position(); }
};

// An upright rectangle in screen pixels, with y growing upwards.
struct Box {
    Vec2 min, max;
};
// Corners 0 and 2 are taken as opposite ones; min and max make the order between them irrelevant.
Box boxOf(const Graphic& g) {
    auto c = g.screenCorners();
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}
// Strict comparisons: two boxes that only share an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

// Walks one player through the states that decide which branch shows. Each change is followed by a
// step, because the branches are switched while the world runs, and each state builds on the one
// before.
TEST(OnFootTouchControls, OnFootControlsShowInTouchModeAndGiveWayToTheDrivingOnes) {
    Play p;
    ASSERT_NE(p.onFoot, nullptr);
    ASSERT_NE(p.driving, nullptr);
    p.world.step(1);
    EXPECT_FALSE(p.shown(p.onFoot));  // a desktop player who never touched the screen sees none
    EXPECT_FALSE(p.shown(p.driving));

    p.keys().setTouchMode(true);
    p.world.step(1);
    EXPECT_TRUE(p.shown(p.onFoot));
    EXPECT_FALSE(p.shown(p.driving));

    p.input->lockInput = true;  // a cut-in: the player neither walks nor drives
    p.world.step(1);
    EXPECT_FALSE(p.shown(p.onFoot));
    EXPECT_FALSE(p.shown(p.driving));

    // The input lock from the cut-in is still on. With locomotion off as well, the same lock now
    // means driving.
    p.loco->enabled(false);  // boarded: the vehicle has the controls
    p.world.step(1);
    EXPECT_FALSE(p.shown(p.onFoot));
    EXPECT_TRUE(p.shown(p.driving));

    // Both switches go back together, which has to bring the on-foot branch back.
    p.input->lockInput = false;
    p.loco->enabled(true);
    p.world.step(1);
    EXPECT_TRUE(p.shown(p.onFoot));
    EXPECT_FALSE(p.shown(p.driving));
}

// Lays out both branches on each screen shape and compares the buttons' boxes with the insets, a
// height limit and each other.
TEST(OnFootTouchControls, EveryButtonFitsTheSafeAreaOfEveryScreenShapeWithoutTouchingAnother) {
    struct Shape {
        const char* name;
        Vec2 pixels;
        ScreenInsets device;
    };
    const Shape shapes[] = {{"4:3", {1440, 1080}, {}},
                            {"16:9", {1920, 1080}, {}},
                            {"18:9", {2160, 1080}, {}},
                            {"19.5:9", {2340, 1080}, {88, 88, 0, 42}},
                            {"20:9", {2400, 1080}, {96, 96, 0, 42}},
                            {"21:9", {2520, 1080}, {110, 110, 0, 42}}};
    Play p;
    p.keys().setTouchMode(true);
    UiSystem& ui = *p.world.engine().system<UiSystem>();
    // No step runs in this test, so the per-step switching cannot hide a branch again after it is
    // turned on by hand.
    for (Entity* branch : {p.onFoot, p.driving}) {
        ASSERT_NE(branch, nullptr);
        branch->setActive(true);  // laid out as shown, the other one too
        // All shapes are 1080 pixels high, so the reach limit below comes to 1080 * 0.7 = 756
        // pixels from the bottom.
        for (const Shape& s : shapes) {
            ui.setScreenSize(s.pixels);
            ui.setSafeAreaInsets(s.device);
            std::vector<std::pair<std::string, Box>> boxes;
            for (TouchButton* b : branch->getComponentsInChildren<TouchButton>())
                boxes.emplace_back(b->entity().name(), boxOf(*b->targetGraphic));
            // Without this a branch with no buttons would pass every check in the loop below.
            ASSERT_FALSE(boxes.empty());
            for (size_t i = 0; i < boxes.size(); ++i) {
                auto [name, box] = boxes[i];
                std::string where = std::string(s.name) + " " + name;
                EXPECT_GE(box.min.x, s.device.left) << where;
                EXPECT_LE(box.max.x, s.pixels.x - s.device.right) << where;
                EXPECT_GE(box.min.y, s.device.bottom) << where;
                EXPECT_LE(box.max.y, s.pixels.y - s.device.top) << where;
                // Within reach of a thumb: the lower two thirds of the screen.
                EXPECT_LE(box.max.y, s.pixels.y * 0.7f) << where;
                // Starting at i + 1 compares each pair once and never a box with itself.
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(overlap(box, boxes[j].second)) << where << " and " << boxes[j].first;
            }
        }
    }
}

// Drives the stick with a real touch: press, drag up, hold for a second, let go, and watch the
// player's position.
TEST(OnFootTouchControls, AThumbOnTheLeftHalfWalksThePlayerForward) {
    Play p;
    p.keys().setTouchMode(true);
    p.world.step(1);
    Vec2 screen = p.world.engine().system<UiSystem>()->screenSize();
    // A fifth of the way across and about a third of the way up, given as fractions so that it
    // follows the screen size.
    Vec2 thumb(screen.x * 0.2f, screen.y * 0.35f);
    p.keys().touchDown(0, thumb);
    // The press gets a step of its own, so the drag reaches a stick that is already held.
    p.world.step(1);
    p.keys().touchMove(0, thumb + Vec2(0.0f, 120.0f));
    Vec3 before = p.feet();
    p.world.run(1.0f);
    Vec3 walked = p.feet() - before;
    // Height is left out, so settling onto the floor does not count as walking.
    EXPECT_GT(glm::length(Vec2(walked.x, walked.z)), 3.0f);  // at the run speed, not a creep
    p.keys().touchUp(0);
    // Half a second to come to rest; only the half second after it is measured for drift.
    p.world.run(0.5f);
    Vec3 stopped = p.feet();
    p.world.run(0.5f);
    EXPECT_LT(glm::length(p.feet() - stopped), 0.05f);
}

// Two fingers hold two controls at once, and lifting one must not disturb the other.
TEST(OnFootTouchControls, WhileDrivingTheHelicopterStickAndTheGasTakeAFingerEach) {
    Play p;
    p.keys().setTouchMode(true);
    // The same pair of settings as a boarded player in the first test: input locked and locomotion
    // off.
    p.input->lockInput = true;
    p.loco->enabled(false);
    p.world.step(2);
    ASSERT_TRUE(p.shown(p.driving));
    // The middle between two opposite corners, so the touches land on the controls wherever the
    // layout puts them.
    auto centre = [&](const char* name) {
        Entity* e = p.driving->findDescendant(name);
        EXPECT_NE(e, nullptr) << name;
        auto c = e->getComponent<Graphic>()->screenCorners();
        return (c[0] + c[2]) * 0.5f;
    };
    Vec2 stick = centre("HeliStick"), gas = centre("ThrottleButton");
    p.keys().touchDown(0, stick);
    p.keys().touchDown(1, gas);
    // Both presses are taken in before the stick finger starts to move.
    p.world.step(1);
    p.keys().touchMove(0, stick + Vec2(40.0f, 0.0f));
    p.world.step(1);
    // Held by reference, so the checks after the next step read the new state through the same
    // name.
    const VirtualInput& vi = p.keys().virtualInput();
    EXPECT_GT(vi.axis("Move Horizontal"), 0.2f);
    EXPECT_TRUE(vi.button("Throttle"));
    p.keys().touchUp(1);  // lifting the gas leaves the stick where the other thumb holds it
    p.keys().touchMove(0, stick + Vec2(60.0f, 0.0f));
    p.world.step(1);
    EXPECT_FALSE(vi.button("Throttle"));
    // The limit is higher than before because the finger is now 60 pixels out instead of 40: the
    // stick still follows it after the other finger has gone.
    EXPECT_GT(vi.axis("Move Horizontal"), 0.4f);
}
