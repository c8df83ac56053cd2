// The bot on the real scenes, headless, through the same SDL translation as a person's devices.
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include "app/Registrations.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputFeed.h"
#include "platform/testing/TestWorld.h"

namespace {

using vb::Autoplay;

// Runs the bot against a real TestWorld, feeding its SDL events into the world's Input, and judges
// it by the scene's entities, the log and the bot's state. Each test loads or creates a world,
// then calls playUntil, which alternates one bot turn with one world step; a later call goes on
// from where the last stopped. With a goal count of 0 the bot plays on, so leaving Playing means
// it is stuck.
struct BotRun {
    vb::TestWorld world{vb::allRegistrations()};
    Autoplay bot{world.engine(), 0};
    vb::SdlInputFeed feed{world.engine().system<vb::Input>()};

    // The first live entity of that name, or null; the world keeps ownership.
    vb::Entity* named(const std::string& name) {
        for (auto& e : world.engine().entities())
            if (!e->destroyed() && e->name() == name) return e.get();
        return nullptr;
    }
    // Plays until the condition holds or the seconds are up; the frames it took, or -1.
    int playUntil(const std::function<bool()>& done, float seconds) {
        int w = vb::Screen::kDefaultWidth, h = vb::Screen::kDefaultHeight;
        int frames = int(seconds / world.frameTime);
        for (int frame = 1; frame <= frames; ++frame) {
            // The bot acts before the step, so its input counts in that same frame and the
            // condition sees the result.
            bot.play([&](const SDL_Event& e) { feed.handle(e, w, h, w, h); });
            world.step();
            if (done()) return frame;
        }
        return -1;
    }
    // An active Vehicle0 stands for the mission having been taken.
    bool accepted() {
        vb::Entity* car = named("Vehicle0");
        return car && car->activeSelf();
    }
};

TEST(Autoplay, WalksToTheCallPointByTheMinimapAndTakesTheMission) {
    BotRun run;
    ASSERT_TRUE(run.world.loadScene("Gameplay"));
    vb::Entity* offer = run.named("MissionPanel");
    ASSERT_TRUE(offer);
    bool offered = false;
    EXPECT_GT(run.playUntil(
                  [&] {
                      // Remembered across frames, because the panel is expected to be closed again
                      // by the time the mission is accepted.
                      offered = offered || offer->activeSelf();
                      return run.accepted();
                  },
                  20.0f),
              0);
    EXPECT_TRUE(offered);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(run.world.logged("Autoplay: walking to the call point"));
    EXPECT_TRUE(run.world.logged("Autoplay: pressing Accept"));
    EXPECT_EQ(run.bot.state(), Autoplay::State::Playing);
}

TEST(Autoplay, GoesFromTheBootSceneThroughTheMenusIntoTheOpenWorld) {
    BotRun run;
    ASSERT_TRUE(run.world.loadScene(0));
    EXPECT_GT(run.playUntil([&] { return run.world.scenes().activeSceneName() == "Gameplay"; }, 40.0f), 0);
    EXPECT_TRUE(run.world.logged("Autoplay: pressing Open World"));
    EXPECT_GT(run.playUntil([&] { return run.accepted(); }, 20.0f), 0);
}

TEST(Autoplay, ARunThatGetsNowhereFailsAfterAMinuteOfPlay) {
    BotRun run;
    run.world.create("Nothing to do here");
    // The two calls bracket the limit: still playing after 59.5 s, stuck by 60.5 s.
    EXPECT_EQ(run.playUntil([&] { return run.bot.state() != Autoplay::State::Playing; }, 59.5f), -1);
    EXPECT_GT(run.playUntil([&] { return run.bot.state() != Autoplay::State::Playing; }, 1.0f), 0);
    EXPECT_EQ(run.bot.state(), Autoplay::State::Stuck);
    EXPECT_EQ(run.bot.stuckLine().rfind("Autoplay: stuck, no progress for 60 s of play", 0), 0u)
        << run.bot.stuckLine();
}

}  // namespace
