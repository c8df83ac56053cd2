/*
 * Builds small scenes in a test world and checks the frame plan drawn up from them on the CPU,
 * without drawing anything. A test places cameras, boxes, lights or particle sources through the
 * Scene helper, then reads a pass of the plan back. Asking for the plan again takes in whatever
 * changed in between, so one test can alter the scene and compare counts. Expected values follow
 * from the positions given, so moving a camera or an object means working them out anew.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSource.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {

struct Scene {
    TestWorld world{{registerRenderTypes}};
    // Declared after world because its initializer reads world; swapping the two would use a world
    // not yet constructed.
    RenderSystem& render = *world.engine().system<RenderSystem>();

    Camera& camera(Vec3 position, const char* tag = "MainCamera") {
        Entity& e = world.create("Camera");
        e.tag(tag);
        e.transform().position(position);
        return e.addComponent<Camera>();
    }
    MeshRenderer& box(Vec3 position, Color color = Color::white(), PrimitiveType mesh = PrimitiveType::Box) {
        Entity& e = world.create("Box");
        e.transform().position(position);
        auto& r = e.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material.color = color;
        return r;
    }
    Light& light(LightType type, Vec3 position, float intensity = 1.0f) {
        Entity& e = world.create("Light");
        e.transform().position(position);
        auto& l = e.addComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
    // The screen comes after the texture targets, so its pass is the last used one. passes.back()
    // won't do, as entries past usedPasses are only kept for their memory. With several screen
    // cameras this gives the last of them.
    const CameraPass& screenPass() {
        const FramePlan& plan = render.plan();
        return plan.passes[plan.usedPasses - 1];
    }
};

size_t instancesIn(const CameraPass& pass) {
    size_t n = 0;
    for (const MeshBatch& b : pass.batches) n += b.instances.size();
    return n;
}

}  // namespace

TEST(FrameBuilder, ACityOfBoxesBatchesByMeshTextureAndTransparency) {
    Scene s;
    s.camera({0, 50, -120});
    Asset<Texture> checker = s.world.engine().assets().load<Texture>("textures/checker.png");
    ASSERT_TRUE(checker);
    for (int i = 0; i < 2000; ++i) {
        // Fifty boxes to a row, 3 apart: x runs from -75 to 72 and z from 0 to 117. For example, i
        // = 51 lands at (-72, 0, 3).
        Vec3 at(float(i % 50) * 3.0f - 75.0f, 0.0f, float(i / 50) * 3.0f);
        MeshRenderer& r = s.box(at, Color{float(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f});
        // Hits 667 of the 2000 boxes, leaving 1333 plain ones, so the texture alone splits the
        // boxes into two batches.
        if (i % 3 == 0) r.material.mainTexture = checker;
        r.material.mainTextureOffset = {float(i % 5) * 0.1f, 0.0f};  // per instance: no new batch
    }
    s.box({0, 0, 10}, {1, 1, 1, 0.5f});
    s.box({0, 0, 5}, {1, 1, 1, 1}, PrimitiveType::Sphere);
    const CameraPass& pass = s.screenPass();
    ASSERT_EQ(pass.batches.size(), 4u);  // plain boxes, textured boxes, the sphere, the see-through box
    // The 2000 boxes plus the two extras: the whole grid has to be in view, or culling would lower
    // the count.
    EXPECT_EQ(instancesIn(pass), 2002u);
    EXPECT_TRUE(pass.batches.back().transparent);
    EXPECT_EQ(pass.batches.back().instances.size(), 1u);
}

TEST(FrameBuilder, SwitchedOffHiddenAndUnseenRenderersAreLeftOut) {
    Scene s;
    Camera& cam = s.camera({0, 0, -10});
    s.box({0, 0, 0});
    s.box({1, 0, 0}).enabled(false);
    s.box({-1, 0, 0}).entity().setActive(false);
    s.box({0, 0, -20});   // behind the camera
    s.box({500, 0, 0});   // far off to the side
    s.box({0, 0, 2000});  // past the far plane
    MeshRenderer& layered = s.box({0, 1, 0});
    layered.entity().layer(5);
    // Only the box at the origin and the layered one remain.
    EXPECT_EQ(instancesIn(s.screenPass()), 2u);
    // Clears bit 5 alone, so the camera skips layer 5 and still sees the others.
    cam.cullingMask = ~(1 << 5);
    EXPECT_EQ(instancesIn(s.screenPass()), 1u);
    s.world.engine().destroy(layered.entity());
    s.world.step();
    // With every layer let through again, a count of 1 can only mean that the destroyed renderer
    // has left the plan.
    cam.cullingMask = -1;
    EXPECT_EQ(instancesIn(s.screenPass()), 1u);
}

TEST(FrameBuilder, SeeThroughThingsDrawAfterSolidOnesFarthestFirst) {
    Scene s;
    s.camera({0, 0, -10});
    s.box({0, 0, 1}, {1, 0, 0, 0.5f});
    s.box({0, 0, 8}, {1, 0, 0, 0.5f});
    s.box({0, 0, 4}, {1, 1, 1, 1});
    // Seen from z = -10, the sphere is 13 away, between the see-through boxes at 18 and 11. Those
    // two still share one batch, which is expected ahead of the sphere.
    s.box({0, 0, 3}, {0, 0, 1, 0.5f}, PrimitiveType::Sphere);
    const CameraPass& pass = s.screenPass();
    ASSERT_EQ(pass.batches.size(), 3u);
    EXPECT_FALSE(pass.batches[0].transparent);
    const MeshBatch& boxes = pass.batches[1];
    ASSERT_EQ(boxes.instances.size(), 2u);
    // Column 3 of the model matrix holds the translation, so these lines read the boxes' z:
    // farthest first within the batch.
    EXPECT_FLOAT_EQ(boxes.instances[0].model[3].z, 8.0f);
    EXPECT_FLOAT_EQ(boxes.instances[1].model[3].z, 1.0f);
    EXPECT_EQ(pass.batches[2].mesh, &primitiveMesh(PrimitiveType::Sphere));
}

TEST(FrameBuilder, TheBrightestSunAndTheNearestPointLightsLightThePass) {
    Scene s;
    s.camera({0, 0, 0});
    s.light(LightType::Directional, {}, 0.4f);
    Light& sun = s.light(LightType::Directional, {}, 1.2f);
    sun.transform().eulerAngles({90, 0, 0});  // straight down
    // Lights stand at z = 10 to 120 and reach only 5, so none touches the camera. The eight kept
    // are picked by distance: z = 10 to 80, nearest first.
    for (int i = 0; i < 12; ++i) s.light(LightType::Point, {0, 0, float(i + 1) * 10.0f}).range = 5.0f;
    const LightSetup& l = s.screenPass().lights;
    EXPECT_NEAR(l.sunDirection.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(l.sunColor.x, 1.2f);
    ASSERT_EQ(l.pointCount, LightSetup::kMaxPointLights);
    for (int i = 0; i < l.pointCount; ++i)
        EXPECT_FLOAT_EQ(l.points[size_t(i)].position.z, float(i + 1) * 10.0f);
}

TEST(FrameBuilder, TextureCamerasComeFirstAndAMissingCameraLeavesABlackScreen) {
    Scene s;
    EXPECT_EQ(s.render.plan().usedPasses, 1u);
    EXPECT_EQ(s.render.plan().passes[0].background, Color::black());

    Camera& main = s.camera({0, 0, -10});
    main.depth = -1;
    Camera& minimap = s.camera({0, 100, 0}, "Untagged");
    minimap.targetTexture = "minimap";
    minimap.targetWidth = 256;
    minimap.targetHeight = 256;
    // By depth alone the main camera, at -1, would come first; the minimap still leads because it
    // draws to a texture.
    minimap.depth = 5;
    const FramePlan& plan = s.render.plan();
    ASSERT_EQ(plan.usedPasses, 2u);
    EXPECT_EQ(plan.passes[0].target, FramePlan::targetKey("minimap"));
    EXPECT_EQ(plan.passes[0].width, 256);
    EXPECT_EQ(plan.passes[1].target, 0u);
    EXPECT_EQ(plan.passes[1].width, 1280);
}

namespace {

// Ten still particles, listed with the renderer while active.
class Puff : public Component, public ParticleSource {
public:
    static void describe(TypeInfo<Puff>&) {}
    bool additive = false;
    bool hasParticles() const override { return true; }
    // The asset is never set, so all Puffs give the same texture and only the blend can part their
    // batches.
    const Asset<Texture>& particleTexture() const override { return texture_; }
    bool additiveBlend() const override { return additive; }
    // Adds to the list without clearing it, since several sources write into the same batch.
    void appendParticles(std::vector<ParticleInstance>& out) const override {
        for (int i = 0; i < 10; ++i) out.push_back({Vec4(0, 0, 0, 1), Vec4(1)});
    }
    // Puts a pointer to this object on the renderer's list; onDeactivate has to take it off so the
    // list doesn't keep an inactive Puff.
    void onActivate() override { engine().system<RenderSystem>()->emitters.add(this); }
    void onDeactivate() override { engine().system<RenderSystem>()->emitters.remove(this); }

private:
    Asset<Texture> texture_;
};

}  // namespace

TEST(FrameBuilder, ParticlesShareABatchPerTextureAndBlend) {
    Scene s;
    s.camera({0, 0, -10});
    for (bool additive : {false, false, true})
        s.world.create("Smoke").addComponent<Puff>().additive = additive;
    const CameraPass& pass = s.screenPass();
    ASSERT_EQ(pass.particles.size(), 2u);
    // Two alpha-blended Puffs of ten particles share the first batch; the additive one has the
    // second to itself.
    EXPECT_EQ(pass.particles[0].particles.size(), 20u);
    EXPECT_EQ(pass.particles[1].particles.size(), 10u);
}
