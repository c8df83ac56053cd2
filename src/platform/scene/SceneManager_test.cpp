/*
 * Loads the fixture scenes through a TestWorld and follows when each load takes effect, counted in
 * calls to step(). The cases cover requests made between frames and from inside one, and loads
 * that fail. They need the fixture build list, where "Two" has index 1 and "Broken" names a file
 * with a bad field.
 */
#include <gtest/gtest.h>

#include "platform/testing/FieldProbe.h"
#include "platform/testing/TestWorld.h"

using namespace vb;

namespace {
// Asks for a scene from inside a frame and notes the progress it sees on each later frame.
class LoadWatcher : public Component {
public:
    std::shared_ptr<SceneLoadOperation> op;
    std::vector<float> seen;
    void onFrame() override {
        // The empty pointer marks the first frame, which only makes the request; seen therefore
        // starts with the frame after it.
        if (!op)
            op = SceneManager::current().loadSceneAsync("Two");
        else
            seen.push_back(op->progress);
    }
};
std::filesystem::path fixtureAssets() {
    return TestWorld::sourceDir() / "tests" / "fixtures" / "assets";
}
}  // namespace

TEST(SceneManager, AsyncLoadReportsProgressAndGoesLiveWithItsIndex) {
    TestWorld world({registerFieldProbe}, 1, fixtureAssets());
    ASSERT_TRUE(world.loadScene("One"));
    Entity& kept = world.create("Kept");
    world.engine().keepAcrossLoads(kept);
    std::vector<int> loaded;
    // Added after "One" has loaded, so the list should hold just the index of the second load.
    world.scenes().sceneLoaded.add([&](int index) { loaded.push_back(index); });

    // Requested between frames: read off the main thread, live at the end of the next frame.
    auto op = world.scenes().loadSceneAsync(1);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.engine().find("One"), nullptr);
    // One step is enough: the request came before this frame began, so beginFrame collects the
    // file and the scene goes live as the same frame ends.
    world.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(loaded, std::vector<int>{1});
    EXPECT_EQ(world.scenes().activeSceneName(), "Two");
    EXPECT_EQ(world.engine().find("One"), nullptr);
    EXPECT_NE(world.engine().find("Kept"), nullptr);
    EXPECT_EQ(world.engine().find("Two")->getComponent<FieldProbe>()->count, 2);
    // The load came at the very end of the step, so no frame time has passed since.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST(SceneManager, DeferredLoadsByNameAndBadScenes) {
    TestWorld world({registerFieldProbe}, 1, fixtureAssets());
    ASSERT_TRUE(world.loadScene(0));
    world.scenes().loadScene("Two");
    EXPECT_NE(world.engine().find("One"), nullptr);  // at the end of the frame
    world.step();
    EXPECT_NE(world.engine().find("Two"), nullptr);

    world.scenes().loadScene("Broken");
    world.step();
    // The file fails before the old scene is unloaded, which is why "Two" is still found below.
    EXPECT_TRUE(
        world.logged("assets/scenes/broken.json: entity \"two\", component \"FieldProbe\", field \"count\""));
    EXPECT_NE(world.engine().find("Two"), nullptr);  // the running scene stays

    world.scenes().loadScene("Missing");
    // An unknown name is logged by the request itself, so no step is needed.
    EXPECT_TRUE(world.logged("Scene \"Missing\" is not in assets/scenes/build.json; nothing loaded"));
    auto op = world.scenes().loadSceneAsync("Broken");
    world.step(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
}

TEST(SceneManager, AsyncLoadFromInsideAFrameShowsProgressBeforeItGoesLive) {
    TestWorld world({registerFieldProbe}, 1, fixtureAssets());
    ASSERT_TRUE(world.loadScene("One"));
    Entity& watcher = world.create("Watcher");
    // Without this the watcher would go away with scene "One" and couldn't record the last value.
    world.engine().keepAcrossLoads(watcher);
    auto& w = watcher.addComponent<LoadWatcher>();
    // This frame's beginFrame has already run when onFrame asks, so the request waits for the next
    // step.
    world.step();  // asks
    world.step();  // read and checked: 0.9, live at the end of this frame
    EXPECT_EQ(w.seen, std::vector<float>{0.9f});
    EXPECT_NE(world.engine().find("Two"), nullptr);
    world.step();
    EXPECT_EQ(w.seen.back(), 1.0f);
}
