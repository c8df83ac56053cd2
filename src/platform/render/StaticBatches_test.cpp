/*
 * Checks what the render plan does with static mesh renderers: which are drawn, how they share
 * batches, and when a change to one takes effect. Each test builds its own Scene, places a camera
 * and some pieces, then asks for a pass and compares the instance positions in its batches with
 * where the pieces were put. A large generated city is checked the same way against a direct
 * frustum test of each piece. The last test needs only the camera and reads the fog values of the
 * pass.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SyntheticCity.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

struct Scene {
    // Must stay ahead of render: members initialise in this order, and render is fetched from the
    // world's engine.
    TestWorld world{{registerRenderTypes}};
    RenderSystem& render = *world.engine().system<RenderSystem>();

    Camera& camera(Vec3 position, Vec3 euler = {0, 0, 0}) {
        Entity& e = world.create("Camera");
        e.tag("MainCamera");
        e.transform().position(position);
        e.transform().eulerAngles(euler);
        return e.addComponent<Camera>();
    }
    // The static piece is switched on only after its mesh and colour are set, so what goes live is
    // the look asked for here.
    MeshRenderer& piece(Vec3 at, Color color = Color::white(), PrimitiveType mesh = PrimitiveType::Box) {
        return synthetic::cityPiece(world.engine(), mesh, at, Vec3(1.0f), color);
    }
    // Runs the plan on each call, so camera and piece changes made before the call are seen. The
    // pass is found by usedPasses, not by the length of passes, and there must be at least one in
    // use.
    const CameraPass& pass() {
        const FramePlan& plan = render.plan();
        return plan.passes[plan.usedPasses - 1];
    }
};

using Place = std::tuple<float, float, float>;

// The fourth column of a model matrix is its translation. A multiset keeps two instances at one
// place apart, so its size is the number of instances drawn.
std::multiset<Place> placesIn(const CameraPass& pass) {
    std::multiset<Place> places;
    for (const MeshBatch& b : pass.batches)
        for (const MeshInstance& i : b.instances) places.insert({i.model[3].x, i.model[3].y, i.model[3].z});
    return places;
}

// Compares floats exactly, so pass the very position the piece was given.
bool drawnAt(const CameraPass& pass, Vec3 at) {
    return placesIn(pass).count({at.x, at.y, at.z}) > 0;
}

}  // namespace

TEST(StaticBatches, CellsOutOfViewAreSkippedAndOneLookIsOneBatchAcrossCells) {
    Scene s;
    s.camera({0, 2, -10});
    // From z = -10 with no rotation the camera looks along +z: near is 15 m ahead and far 310 m,
    // behind lies at its back, and aside is only 50 m ahead but 600 m to the right.
    Vec3 near(0, 0, 5), far(3, 0, 300), behind(0, 0, -200), aside(600, 0, 40);
    for (Vec3 at : {near, far, behind, aside}) s.piece(at);
    s.piece({-2, 0, 20}, {1, 0, 0, 1}, PrimitiveType::Sphere);
    Entity& moving = s.world.create("Car");
    moving.transform().position({1, 0, 8});
    moving.addComponent<MeshRenderer>();  // a moving box joins the static boxes' batch
    // Four boxes and the sphere are static; the car is the one renderer in the moving list.
    EXPECT_EQ(s.render.statics.size(), 5u);
    EXPECT_EQ(s.render.renderers.items().size(), 1u);

    const CameraPass& pass = s.pass();
    ASSERT_EQ(pass.batches.size(), 2u);
    EXPECT_EQ(pass.batches[0].instances.size(), 3u);  // the car, the near and the far box
    EXPECT_TRUE(drawnAt(pass, near));
    EXPECT_TRUE(drawnAt(pass, far));
    EXPECT_FALSE(drawnAt(pass, behind));
    EXPECT_FALSE(drawnAt(pass, aside));
    EXPECT_EQ(pass.batches[1].mesh, &primitiveMesh(PrimitiveType::Sphere));
}

TEST(StaticBatches, SwitchingOffLayersMovesAndSeeThroughLooksAreHonoured) {
    Scene s;
    Camera& cam = s.camera({0, 2, -10});
    MeshRenderer& a = s.piece({0, 0, 5});
    MeshRenderer& b = s.piece({1, 0, 5});
    MeshRenderer& glass = s.piece({2, 0, 5}, {1, 1, 1, 0.5f});
    b.enabled(false);  // what a static renderer looks like is taken when it goes live
    b.entity().layer(7);
    b.enabled(true);
    EXPECT_EQ(s.render.statics.size(), 2u);  // see-through ones are sorted every frame with the moving ones
    // Static and see-through pieces meet in the same pass: a and b from the static batches, glass
    // beside them.
    EXPECT_EQ(placesIn(s.pass()).size(), 3u);
    EXPECT_TRUE(s.pass().batches.back().transparent);

    // Clears bit 7 alone, so b on layer 7 disappears; -1 below sets all the bits again.
    cam.cullingMask = ~(1 << 7);
    EXPECT_FALSE(drawnAt(s.pass(), {1, 0, 5}));
    cam.cullingMask = -1;

    a.enabled(false);
    EXPECT_FALSE(drawnAt(s.pass(), {0, 0, 5}));
    // Moved while off: switched on again, it is drawn where it now stands.
    a.transform().position({0, 0, 9});
    a.enabled(true);
    EXPECT_TRUE(drawnAt(s.pass(), {0, 0, 9}));
    // The old place must be empty too, or the piece would be drawn twice.
    EXPECT_FALSE(drawnAt(s.pass(), {0, 0, 5}));

    s.world.engine().destroy(b.entity());
    s.world.engine().destroy(glass.entity());
    s.world.step();
    EXPECT_EQ(s.render.statics.size(), 1u);
    EXPECT_EQ(placesIn(s.pass()).size(), 1u);
}

// Every building whose bounds reach into the view must be drawn: culling by cells may draw more, never
// less. And the whole city stays within a couple of hundred draw calls however much of it is in sight.
TEST(StaticBatches, TheCityDrawsAllItCanSeeInFewCallsFromTheStreetAndFromAbove) {
    Scene s;
    synthetic::CityCounts city = synthetic::buildCity(s.world.engine(), 16);
    // 16 x 16 blocks with 8 buildings each give 2048. With slab, street, lamps and trees a block
    // has 18 renderers, 4608 in all.
    ASSERT_GE(city.buildings, 2000);
    EXPECT_EQ(s.render.statics.size(), size_t(city.renderers));
    struct View {
        const char* name;
        Vec3 position, euler;
    };
    // The street view stands at x = 790, the middle of the 20 m street between the blocks that end
    // at 780 and start at 800.
    const View views[] = {
        {"street", {synthetic::kPitch * 8 - 10, 1.7f, synthetic::kPitch * 3}, {0, 10, 0}},
        {"150 m up", {synthetic::kPitch * 8, 150, synthetic::kPitch * 2}, {45, 0, 0}},
        {"150 m up, looking down", {synthetic::kPitch * 8, 150, synthetic::kPitch * 8}, {90, 0, 0}},
    };
    Camera& cam = s.camera({0, 0, 0});
    for (const View& v : views) {
        cam.transform().position(v.position);
        cam.transform().eulerAngles(v.euler);
        const CameraPass& pass = s.pass();
        std::multiset<Place> drawn = placesIn(pass);
        EXPECT_LE(pass.batches.size(), 200u) << v.name;
        // Drawing the whole city would pass the check for missing pieces below, so some of it must
        // have been culled.
        EXPECT_LT(drawn.size(), size_t(city.renderers)) << v.name;
        // Built from the matrices of the pass itself, so the piece-by-piece test looks through the
        // same view as the culling.
        Frustum frustum(pass.projection * pass.view);
        int seen = 0;
        // The pieces are given no tag, while the camera carries MainCamera and stays out of this
        // search.
        for (Entity* e : s.world.engine().findAllWithTag("Untagged")) {
            auto* r = e->getComponent<MeshRenderer>();
            if (!r) continue;
            // The pieces stand unrotated, so their world box is their mesh's box scaled and moved.
            glm::mat4 m = e->transform().localToWorld();
            Vec3 scale = e->transform().lossyScale();
            if (!frustum.touches(Vec3(m[3]) + r->shape().boundsMin() * scale,
                                 Vec3(m[3]) + r->shape().boundsMax() * scale))
                continue;
            ++seen;
            EXPECT_TRUE(drawn.count({m[3].x, m[3].y, m[3].z}))
                << v.name << " misses " << e->transform().position().x;
        }
        // Shows that the loop really tested pieces; with none in view it would pass without
        // checking anything.
        EXPECT_GT(seen, 50) << v.name;
    }
}

TEST(StaticBatches, PerspectiveCamerasFadeIntoTheirBackgroundTowardsTheFarPlane) {
    Scene s;
    Camera& cam = s.camera({0, 0, 0});
    cam.farClipPlane = 600;
    cam.fogStart = 200;
    cam.backgroundColor = {0.5f, 0.6f, 0.7f, 1};
    // Taken before cam.fog is touched, so this also checks that fog is on by default.
    const CameraPass& fogged = s.pass();
    EXPECT_FLOAT_EQ(fogged.fogStart, 200.0f);
    EXPECT_FLOAT_EQ(fogged.fogEnd, 600.0f);
    EXPECT_EQ(fogged.fogColor, cam.backgroundColor);
    struct Case {
        bool fog, orthographic;
        float start;
    };
    // Fog is off when the end is not beyond the start. The cases are the switch, an orthographic
    // camera, and a start of 800 behind the far plane at 600.
    for (Case c : {Case{false, false, 200}, Case{true, true, 200}, Case{true, false, 800}}) {
        cam.fog = c.fog;
        cam.orthographic = c.orthographic;
        cam.fogStart = c.start;
        const CameraPass& clear = s.pass();
        EXPECT_FALSE(clear.fogEnd > clear.fogStart) << c.fog << c.orthographic << c.start;
    }
}
