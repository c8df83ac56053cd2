// The boot scene run into the real main menu, headless, with every type of the game.
#include <gtest/gtest.h>

#include "ads/IntegrationManager.h"
#include "app/Registrations.h"
#include "frontend/UIManager.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Time.h"
#include "platform/testing/TestWorld.h"

namespace {

struct BootWorld {
    BootWorld() {
        // Usable here because world is a member and so is fully built before the constructor body
        // runs. The network behaviours are set before the boot scene loads.
        vb::AdNetworks& ads = networks();
        for (const char* placement : {"video", "rewardedVideo", "banner"})
            *ads.kavell().behaviour(placement) = {0.1f};
        ads.appLovin().interstitialBehaviour = {0.1f};
        ads.appLovin().rewardedBehaviour = {0.1f};
        ads.chartboost().interstitialBehaviour = {0.1f};
        // A failed load reports each log line as a test failure, so the reason shows in the test
        // output.
        if (!world.loadScene(0))
            for (const std::string& line : world.log()) ADD_FAILURE() << line;
        // Subscribed after the boot scene's own load, so the list holds just the loads that
        // follow. The handler captures this, so a BootWorld must stay where it was built.
        world.scenes().sceneLoaded.add([this](int index) { loaded.push_back(index); });
    }
    vb::TestWorld world{vb::allRegistrations()};
    std::vector<int> loaded;

    vb::AdNetworks& networks() { return *world.engine().system<vb::AdNetworks>(); }
};

TEST(BootRunTest, StartsTwoNetworksAtOnceTheThirdAfterTwoSecondsAndTheMenuAfterFive) {
    BootWorld boot;
    // Half speed beforehand gives the later timeScale check something to prove: it passes only if
    // the first step puts the scale back to 1.
    boot.world.engine().clock().timeScale = 0.5f;
    boot.world.step();  // first run
    IntegrationManager* manager = IntegrationManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    EXPECT_TRUE(manager->config);
    EXPECT_TRUE(manager->isInitialized.KavellAds);
    EXPECT_TRUE(manager->isInitialized.ChartBoost);
    EXPECT_FALSE(manager->isInitialized.Applovin);
    EXPECT_TRUE(boot.networks().kavell().isInitialized());
    EXPECT_TRUE(boot.networks().chartboost().created());
    EXPECT_TRUE(boot.networks().kavell().testMode());

    boot.world.run(1.95f);
    EXPECT_FALSE(boot.networks().appLovin().initialized());
    boot.world.run(0.1f);
    EXPECT_TRUE(manager->isInitialized.Applovin);
    EXPECT_TRUE(boot.networks().appLovin().initialized());

    // 1.95 + 0.1 + 2.9 is 4.95 seconds, still short of five, so the boot scene must be active.
    boot.world.run(2.9f);
    EXPECT_EQ(boot.world.scenes().activeSceneName(), "Boot");
    EXPECT_TRUE(boot.loaded.empty());
    boot.world.run(0.1f);
    EXPECT_EQ(boot.loaded, std::vector<int>{1});
    EXPECT_EQ(boot.world.scenes().activeSceneName(), "MainMenuZedirez");
    EXPECT_EQ(IntegrationManager::Instance(), manager) << "the boot entity survives the load";
    EXPECT_NE(boot.world.engine().find("Boot"), nullptr);
    // Boot is still found after the load but Splash is not, so the load does clear out the old
    // scene's other entities.
    EXPECT_EQ(boot.world.engine().find("Splash"), nullptr);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->activeScreen->screenID, UIScreenType::MainMenu);
    EXPECT_EQ(UIManager::Instance()->txt_CashValue->text, "500");
}

TEST(BootRunTest, WithoutAdIdsManagerNoNetworkStartsButTheMenuStillLoads) {
    vb::TestWorld world(vb::allRegistrations());
    // The manager stands alone in an empty world: no boot scene is loaded, so nothing supplies the
    // ad ids.
    auto& manager = world.create("Boot").addComponent<IntegrationManager>();
    // Just past the five seconds after which the menu loads.
    world.run(5.1f);
    EXPECT_FALSE(manager.isInitialized.KavellAds || manager.isInitialized.Applovin ||
                 manager.isInitialized.ChartBoost);
    EXPECT_FALSE(world.engine().system<vb::AdNetworks>()->kavell().isInitialized());
    EXPECT_FALSE(manager.HasRewardedVideo());
    // A pause with no network started must leave the ad presenter idle.
    manager.GameEvent(EventName::OnGamePause);
    EXPECT_FALSE(world.engine().system<vb::AdNetworks>()->presenter().showing());
    EXPECT_EQ(world.scenes().activeSceneName(), "MainMenuZedirez");
}

}  // namespace
