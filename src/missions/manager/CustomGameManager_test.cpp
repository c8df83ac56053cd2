/*
 * Runs the mission manager through creation, accepting, completing, failing, pausing and leaving a
 * mission. Most tests build it in code through the Mission fixture, advance the world with step()
 * or run(), then read the entities, texts and preference keys the manager has touched. Order
 * matters: stored values go in before build(), because creation reads CurrentMission, while the
 * first step fills in the cash line and switches the mission's objects on. The tests at the end
 * load small scene files instead, since they check what survives a scene change.
 * currentMissionNumber and PlayerSelection::currentIndex are static, so they outlive a single
 * world.
 */
#include "missions/manager/CustomGameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <set>

#include "frontend/PlayerSelection.h"
#include "missions/manager/MissionManagerTypes.h"
#include "platform/math/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/UiSystem.h"

using namespace vb;

namespace {

const std::vector<RegisterFn> kTypes = {registerUiTypes, registerRenderTypes, registerMissionManagerTypes};

// Every mission gets its own x, so the player's position alone tells which one was set up: mission
// 3 gives (30, 0, 5).
Vec3 spawnOf(int mission) {
    return {10.0f * float(mission), 0.0f, 5.0f};
}

// A manager wired to plain entities, built in code; the store is set up before build() creates it.
struct Mission {
    explicit Mission(std::filesystem::path assets = TestWorld::sourceDir() / "assets")
        : world(kTypes, 1, assets) {}

    // Declared ahead of prefs because members are initialised in declaration order: the world has
    // to exist before prefs asks for the current store.
    TestWorld world;
    PreferenceStore& prefs = PreferenceStore::current();
    CustomGameManager* manager = nullptr;
    Entity* player = nullptr;
    MeshRenderer* body = nullptr;
    std::vector<Entity*> accessories, objects, starts, ends, vehicles;
    Entity *offer = nullptr, *pause = nullptr, *completed = nullptr, *failed = nullptr;
    Text *reward = nullptr, *coins = nullptr;
    AudioSource* music = nullptr;

    // The entity is switched off before anything is added to it, so a component it receives is not
    // created until the entity or its inactive parent is switched on.
    Entity& hidden(const std::string& name, Entity* parent = nullptr) {
        Entity& e = world.create(name, parent);
        e.setActive(false);
        return e;
    }
    // Fills two parallel views of the same entities: raw pointers in out for the checks, and
    // handles for the manager's list. Position i belongs to mission i. All start switched off, so
    // an active one later is the manager's doing.
    std::vector<Ref<Entity>> groups(const std::string& prefix, std::vector<Entity*>& out, int count = 8) {
        std::vector<Ref<Entity>> refs;
        for (int i = 0; i < count; ++i) {
            out.push_back(&hidden(prefix + std::to_string(i)));
            refs.emplace_back(out.back());
        }
        return refs;
    }

    // Builds the manager under root (or alone) and switches it on, which runs its creation step.
    CustomGameManager& build(Entity* root = nullptr) {
        player = &world.create("Player");
        body = &world.create("Body", player).addComponent<MeshRenderer>();
        // Without a root the host itself starts inactive; with one, the caller must pass an
        // inactive root. Either way creation waits until all the fields below are wired. An active
        // host would run it at addComponent, with empty lists.
        Entity& host = root ? world.create("GameManager", root) : hidden("GameManager");
        auto& m = host.addComponent<CustomGameManager>();
        m.Player = player;
        m.playerMaterial = body;
        // Two textures and two accessories mean characters 0 and 1 are covered and any higher
        // index falls outside both lists.
        m.playerTextures = {Asset<Texture>(std::make_shared<Texture>(), "textures/skin0.png"),
                            Asset<Texture>(std::make_shared<Texture>(), "textures/skin1.png")};
        for (int c = 0; c < 2; ++c) {
            accessories.push_back(&hidden("Accessory" + std::to_string(c), player));
            m.PlayerAccessories.emplace_back(accessories.back());
        }
        for (int i = 0; i < CustomGameManager::kMissionCount; ++i) m.SpawnPoint.push_back(spawnOf(i));
        m.MissionObjects = groups("Objects", objects);
        m.MissionStartObject = groups("Start", starts);
        m.MissionEndObject = groups("End", ends);
        m.Vehicles = groups("Vehicle", vehicles);
        // The eight amounts all differ, so a payout taken from the wrong mission shows up in the
        // balance.
        m.MissionCash = {500, 600, 300, 800, 900, 1000, 1200, 1500};
        m.MissionHandlerPanel = offer = &hidden("MissionPanel");
        m.PausePanel = pause = &hidden("PausePanel");
        m.CongratulationScreen = completed = &hidden("CongratulationScreen");
        m.MissionFailedPanel = failed = &hidden("MissionFailedPanel");
        m.MissionReward = reward = &world.create("Reward").addComponent<Text>();
        m.TotalCoins = coins = &world.create("Cash").addComponent<Text>();
        m.SoundManagerCustom = music = &host.addComponent<AudioSource>();
        manager = &m;
        (root ? root : &host)->setActive(true);
        return m;
    }
    // The mission is written before build() because creation reads it; with no argument the key
    // stays absent, as in a fresh store. The step then carries out the first run.
    CustomGameManager& start(std::optional<int> storedMission = {}) {
        if (storedMission) prefs.setInt("CurrentMission", *storedMission);
        build();
        world.step();
        return *manager;
    }
    int activeCount(const std::vector<Entity*>& list) const {
        int n = 0;
        for (Entity* e : list) n += e->activeSelf();
        return n;
    }
};

// Notes what it can see of the manager when it is created itself.
struct CreationWitness : Component {
    // Static, so the values can be read without keeping a pointer to the component. The start
    // value -1 is no mission index and shows that onCreate has not run.
    static inline int seenMission = -1;
    static inline bool sawInstance = false;
    void onCreate() override {
        seenMission = CustomGameManager::currentMissionNumber;
        sawInstance = bool(CustomGameManager::Instance);
    }
};

}  // namespace

// Splits the work between the two phases. build() alone must choose the mission, register the
// instance, place the player and dress him; the mission's objects and the cash line follow at the
// first step.
TEST(CustomGameManager, FreshStoreStartsMissionZeroAtItsSpawnPointDressedAndScored) {
    Mission m;
    m.build();
    EXPECT_EQ(CustomGameManager::currentMissionNumber, 0);
    EXPECT_EQ(CustomGameManager::Instance.get(), m.manager);
    EXPECT_EQ(m.player->transform().position(), spawnOf(0));
    EXPECT_EQ(m.body->material.mainTexture.path(), "textures/skin0.png");
    EXPECT_TRUE(m.accessories[0]->activeSelf());
    EXPECT_FALSE(m.accessories[1]->activeSelf());
    EXPECT_FALSE(m.objects[0]->activeSelf());  // on at the first run, not at creation
    // Falling back to mission 0 does not write it to the store; only a replaced index is stored.
    EXPECT_FALSE(m.prefs.hasKey("CurrentMission"));

    m.world.step();
    EXPECT_TRUE(m.objects[0]->activeSelf());
    EXPECT_EQ(m.activeCount(m.objects), 1);
    // No TotalCash key exists here, so a missing balance reads as 0.
    EXPECT_EQ(m.coins->text, "$0");
    EXPECT_FALSE(m.music->mute);  // no switch stored yet: music on
    EXPECT_EQ(m.manager->killed, 0);
}

// A stored 0 mutes the music and a stored 1 leaves it on, which is also what a missing key gives.
TEST(CustomGameManager, FirstRunShowsTheBalanceAndFollowsTheMusicSwitch) {
    Mission m;
    m.prefs.setInt("TotalCash", 1250);
    m.prefs.setInt("PlayMusics", 0);
    m.start();
    EXPECT_EQ(m.coins->text, "$1250");
    EXPECT_TRUE(m.music->mute);

    Mission on;
    on.prefs.setInt("PlayMusics", 1);
    on.start();
    EXPECT_FALSE(on.music->mute);
}

// Character 1 gets the second texture and the second accessory. Character 5 is past the end of
// both lists, so the texture stays unset, with an empty path, and both accessories are off.
TEST(CustomGameManager, DressesTheSelectedCharacterAndSkipsWhatIsNotThere) {
    struct Case {
        int character;
        std::string texture;
        std::vector<bool> accessories;
    };
    for (const Case& c : {Case{1, "textures/skin1.png", {false, true}}, Case{5, "", {false, false}}}) {
        PlayerSelection::currentIndex = c.character;
        Mission m;
        m.build();
        EXPECT_EQ(m.body->material.mainTexture.path(), c.texture) << c.character;
        EXPECT_EQ(m.accessories[0]->activeSelf(), c.accessories[0]) << c.character;
        EXPECT_EQ(m.accessories[1]->activeSelf(), c.accessories[1]) << c.character;
    }
    // The selection is static and outlives the worlds above; left at 5, it would undress the
    // player in later tests that expect character 0.
    PlayerSelection::currentIndex = 0;
}

// Pins both edges of the valid range 0 to 7: 7 is kept, while 8, the first index past the end, is
// replaced, as are 12 and the negative -3.
TEST(CustomGameManager, StoredMissionOutOfRangeIsReplacedByARandomOneAndStored) {
    struct Case {
        int stored;
        bool random;
    };
    for (const Case& c : {Case{5, false}, Case{7, false}, Case{8, true}, Case{12, true}, Case{-3, true}}) {
        Mission m;
        m.start(c.stored);
        int live = CustomGameManager::currentMissionNumber;
        if (c.random) {
            EXPECT_GE(live, 0) << c.stored;
            EXPECT_LT(live, 8) << c.stored;
        } else {
            EXPECT_EQ(live, c.stored);
        }
        // The fallback -100 can never equal a live mission, so the check also fails if the key is
        // missing.
        EXPECT_EQ(m.prefs.getInt("CurrentMission", -100), live) << c.stored;
        EXPECT_EQ(m.player->transform().position(), spawnOf(live)) << c.stored;
        EXPECT_TRUE(m.objects[size_t(live)]->activeSelf()) << c.stored;
        EXPECT_EQ(m.world.logged("\"CurrentMission\" holds -3, not a mission index"), c.stored == -3);
    }
}

// All managers share one world. Those after the first do not become Instance, yet each still picks
// a mission at creation and publishes it in currentMissionNumber.
TEST(CustomGameManager, RandomPickSpreadsOverTheWholeChain) {
    TestWorld world(kTypes);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Fixed seeds make the 40 draws the same on each run, so the test cannot fail by chance.
        Random::shared().reseed(seed);
        // Needed in every round, because creation overwrites the stored 8 with its own pick and
        // the next manager would simply keep that.
        PreferenceStore::current().setInt("CurrentMission", 8);
        world.create("GameManager").addComponent<CustomGameManager>();
        seen.insert(CustomGameManager::currentMissionNumber);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(CustomGameManager, CreationRunsBeforeTheOtherComponentsOfItsLoad) {
    Mission m;
    // 9 is out of range, so the manager has to replace it; a witness created too early could be
    // told apart by what it saw.
    m.prefs.setInt("CurrentMission", 9);
    // The inactive root holds back both components, so that switching it on creates them in one
    // go, as a scene load would.
    Entity& root = m.hidden("Scene");
    m.world.create("Witness", &root).addComponent<CreationWitness>();  // placed before the manager
    m.build(&root);
    EXPECT_NE(CreationWitness::seenMission, 9);
    // The check above would also pass with the unset -1; equality with the live mission shows the
    // witness ran, and ran after the manager.
    EXPECT_EQ(CreationWitness::seenMission, CustomGameManager::currentMissionNumber);
    EXPECT_TRUE(CreationWitness::sawInstance);
    EXPECT_EQ(CustomGameManager::Instance.get(), m.manager);
}

TEST(CustomGameManager, ASecondManagerLeavesTheRegisteredOneInPlace) {
    Mission m;
    m.build();
    Entity& other = m.world.create("Other");
    auto& second = other.addComponent<CustomGameManager>();
    EXPECT_EQ(CustomGameManager::Instance.get(), m.manager);
    // The step after destroy() lets the removal take effect before Instance is read.
    m.world.engine().destroy(*m.manager);
    m.world.step();
    EXPECT_FALSE(CustomGameManager::Instance);  // a destroyed manager counts as none
    Entity& third = m.world.create("Third");
    auto& next = third.addComponent<CustomGameManager>();
    EXPECT_EQ(CustomGameManager::Instance.get(), &next);
    // The second manager existed when the place became free and was not promoted. Only a manager
    // created afterwards takes it.
    EXPECT_NE(&second, &next);
}

// Missions 0, 2 and 3 come with a vehicle. The fixture fills all eight vehicle slots, so the
// counts also prove that the other missions leave theirs off and that no neighbour's group is
// touched.
TEST(CustomGameManager, AcceptActivatesTheStartGroupAndTheMissionsVehicle) {
    for (int mission = 0; mission < 8; ++mission) {
        Mission m;
        m.start(mission);
        // Opened by hand so that AcceptButton has something to close.
        m.offer->setActive(true);
        m.manager->AcceptButton();
        bool hasVehicle = mission == 0 || mission == 2 || mission == 3;
        EXPECT_TRUE(m.starts[size_t(mission)]->activeSelf()) << mission;
        EXPECT_EQ(m.activeCount(m.starts), 1) << mission;
        EXPECT_EQ(m.activeCount(m.vehicles), hasVehicle ? 1 : 0) << mission;
        EXPECT_EQ(m.vehicles[size_t(mission)]->activeSelf(), hasVehicle) << mission;
        EXPECT_EQ(m.activeCount(m.ends), 0) << mission;
        EXPECT_FALSE(m.offer->activeSelf()) << mission;
    }
}

TEST(CustomGameManager, AcceptWithAnIndexOutsideTheChainChangesNothing) {
    Mission m;
    m.start();
    m.offer->setActive(true);
    // Set directly after start(), because a stored 8 would have been replaced at creation and
    // never reach AcceptButton.
    CustomGameManager::currentMissionNumber = 8;
    m.manager->AcceptButton();
    EXPECT_TRUE(m.world.logged("No code for accept button"));
    EXPECT_TRUE(m.offer->activeSelf());
    EXPECT_EQ(m.activeCount(m.starts) + m.activeCount(m.vehicles), 0);
}

// Each case holds a mission and the kill count that completes it. One kill short must schedule
// nothing; the next one schedules MissionCompletedFunction.
TEST(CustomGameManager, KillMissionsCompleteThreeSecondsAfterTheirThresholdAndOnlyOnce) {
    struct Case {
        int mission, threshold;
    };
    for (const Case& c : {Case{1, 4}, Case{4, 5}, Case{5, 6}, Case{6, 5}, Case{7, 3}}) {
        Mission m;
        m.prefs.setInt("TotalCash", 100);
        m.start(c.mission);
        for (int k = 1; k < c.threshold; ++k) m.manager->GangsterKilled();
        EXPECT_FALSE(m.manager->isInvoking("MissionCompletedFunction")) << c.mission;
        m.manager->GangsterKilled();
        EXPECT_TRUE(m.manager->isInvoking("MissionCompletedFunction")) << c.mission;
        // 2.9 seconds stay just short of the 3 second delay, and the 0.2 further down brings the
        // total to 3.1, just past it.
        m.world.run(2.9f);
        EXPECT_FALSE(m.completed->activeSelf()) << c.mission;
        // These kills land while completion is pending. They still raise the counter, but must
        // neither push the delay back nor schedule a second completion.
        for (int k = 0; k < 4; ++k) m.manager->GangsterKilled();  // beyond the threshold: nothing more
        m.world.run(0.2f);
        EXPECT_TRUE(m.completed->activeSelf()) << c.mission;
        EXPECT_FALSE(m.manager->isInvoking()) << c.mission;
        // Longer than the delay, so a second completion would have fired by now and paid twice.
        // For mission 1 the balance must be 100 + 600 = 700, with 4 + 4 = 8 kills counted.
        m.world.run(4.0f);
        int cash = m.manager->MissionCash[size_t(c.mission)];
        EXPECT_EQ(m.prefs.getInt("TotalCash"), 100 + cash) << c.mission;
        EXPECT_EQ(m.reward->text, "$" + std::to_string(cash)) << c.mission;
        EXPECT_EQ(m.manager->killed, c.threshold + 4) << c.mission;
    }
}

// Ten kills exceed the highest threshold of the kill missions, 6, and 4 seconds exceed the
// completion delay. The absent TotalCash key shows that nothing was paid, not even 0.
TEST(CustomGameManager, VehicleMissionsCountKillsButNeverCompleteOnThem) {
    for (int mission : {0, 2, 3}) {
        Mission m;
        m.start(mission);
        for (int k = 0; k < 10; ++k) m.manager->GangsterKilled();
        m.world.run(4.0f);
        EXPECT_EQ(m.manager->killed, 10) << mission;
        EXPECT_FALSE(m.completed->activeSelf()) << mission;
        EXPECT_FALSE(m.prefs.hasKey("TotalCash")) << mission;
    }
}

// Mission 2 turns 1000 into 1300, and mission 0 without a stored balance starts from 0 and ends at
// 500. For mission 7, INT_MAX - 10 plus 1500 would overflow, so the balance stops at INT_MAX while
// the panel still names the full $1500.
TEST(CustomGameManager, CompletionPaysTheRewardOfTheLiveMission) {
    struct Case {
        int mission;
        std::optional<int> balance;
        int expected;
        std::string line;
    };
    for (const Case& c : {Case{2, 1000, 1300, "$300"}, Case{0, std::nullopt, 500, "$500"},
                          Case{7, INT_MAX - 10, INT_MAX, "$1500"}}) {
        Mission m;
        if (c.balance) m.prefs.setInt("TotalCash", *c.balance);
        m.start(c.mission);
        m.manager->MissionCompletedFunction();
        EXPECT_TRUE(m.completed->activeSelf());
        EXPECT_EQ(m.reward->text, c.line);
        EXPECT_EQ(m.prefs.getInt("TotalCash"), c.expected) << c.mission;
        EXPECT_EQ(m.coins->text, "$" + std::to_string(c.balance.value_or(0)));  // the HUD line is not redrawn
        m.manager->MissionCompletedFunction();  // a second report of the same run pays nothing
        EXPECT_EQ(m.prefs.getInt("TotalCash"), c.expected) << c.mission;
    }
}

TEST(CustomGameManager, CompletionWithoutARewardConfiguredPaysNothing) {
    Mission m;
    m.prefs.setInt("TotalCash", 40);
    m.start(6);
    // Leaves entries for missions 0 to 2 only, so the live mission 6 has none. The panel still
    // opens, but shows $0 and leaves the balance at 40.
    m.manager->MissionCash.resize(3);
    m.manager->MissionCompletedFunction();
    EXPECT_TRUE(m.completed->activeSelf());
    EXPECT_EQ(m.reward->text, "$0");
    EXPECT_EQ(m.prefs.getInt("TotalCash"), 40);
    EXPECT_TRUE(m.world.logged("MissionCash has no entry for mission 6"));
}

// Failing leaves CurrentMission at 4, so the same mission is offered next time, and creates no
// cash entry.
TEST(CustomGameManager, GameOverShowsTheFailedPanelThreeSecondsLaterAndKeepsTheStore) {
    Mission m;
    m.start(4);
    m.manager->GameOverFunction();
    m.world.run(2.9f);
    EXPECT_FALSE(m.failed->activeSelf());
    m.world.run(0.2f);
    EXPECT_TRUE(m.failed->activeSelf());
    EXPECT_EQ(m.prefs.getInt("CurrentMission"), 4);
    EXPECT_FALSE(m.prefs.hasKey("TotalCash"));
}

// The delayed panel counts game time. With the time scale at 0 the 5 seconds below add nothing to
// it, so after Resume() the full 3 seconds still have to pass.
TEST(CustomGameManager, PauseAndResumeSwitchTheClockAndThePanel) {
    Mission m;
    m.start();
    m.manager->Pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(m.pause->activeSelf());
    m.manager->GameOverFunction();
    m.world.run(5.0f);
    EXPECT_FALSE(m.failed->activeSelf());  // paused: the delayed panel waits
    m.manager->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(m.pause->activeSelf());
    m.world.run(3.1f);
    EXPECT_TRUE(m.failed->activeSelf());
}

// ---- leaving the visit: a scene set of stand-ins for the gameplay and menu scenes ---------------

namespace {
// Writes a menu and a gameplay scene to a temporary folder and deletes it when destroyed. Declare
// it before the TestWorld that uses it, so that the folder outlasts the world.
class StubScenes {
public:
    StubScenes() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velbrook-missions-XXXXXX").string();
        // mkdtemp overwrites the trailing XXXXXX in the buffer it is given, so pattern holds the
        // real, unique folder name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "scenes");
        write("scenes/build.json",
              R"({"scenes": [{"name": "MainMenuZedirez", "file": "scenes/menu.json", "index": 1},
                                                  {"name": "Gameplay", "file": "scenes/gameplay.json"}]})");
        write("scenes/menu.json", R"({"entities": [{"id": "menu", "name": "Menu"}]})");
        // Spawn point i lies at x = i, so the player's x gives the mission after a reload.
        write("scenes/gameplay.json", R"({"entities": [
            {"id": "manager", "name": "GameManager", "components": [{"type": "CustomGameManager",
             "Player": "#player", "SpawnPoint": [[0,0,0],[1,0,0],[2,0,0],[3,0,0],[4,0,0],[5,0,0],[6,0,0],[7,0,0]]}]},
            {"id": "player", "name": "Player"}]})");
    }
    ~StubScenes() {
        // The error_code overload does not report a failed removal by throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any scene load reads it.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    std::filesystem::path dir_;
};

// Looks the manager up on each call, because a reload replaces it and a kept reference would
// dangle. The Gameplay scene must be loaded, as the result is dereferenced unchecked.
CustomGameManager& liveManager(TestWorld& world) {
    EXPECT_EQ(world.scenes().activeSceneName(), "Gameplay");
    return *world.engine().findFirst<CustomGameManager>();
}
}  // namespace

// Follows the stored index from 6 to 7 and then to 8, one past the end. The manager created by
// that last reload replaces the 8 with a random mission and stores it.
TEST(CustomGameManager, NextMissionWalksTheChainAndCarriesOnAtRandomAfterTheLast) {
    StubScenes scenes;
    TestWorld world(kTypes, 1, scenes.dir());
    PreferenceStore& prefs = PreferenceStore::current();
    prefs.setInt("CurrentMission", 6);
    ASSERT_TRUE(world.loadScene("Gameplay"));
    world.step();
    // One kill is recorded so that the zero expected after the reload proves a fresh count.
    liveManager(world).GangsterKilled();

    liveManager(world).NextMission();
    liveManager(world).NextMission();  // a second press before the reload skips nothing
    EXPECT_EQ(prefs.getInt("CurrentMission"), 7);
    // The scene change happens in the step; until then the old manager is still there and can be
    // pressed again.
    world.step();
    EXPECT_EQ(CustomGameManager::currentMissionNumber, 7);
    EXPECT_EQ(liveManager(world).killed, 0);  // every visit counts from nothing
    EXPECT_EQ(world.engine().find("Player")->transform().position(), Vec3(7, 0, 0));

    liveManager(world).NextMission();
    EXPECT_EQ(prefs.getInt("CurrentMission"), 8);
    world.step();
    int live = CustomGameManager::currentMissionNumber;
    EXPECT_GE(live, 0);
    EXPECT_LT(live, 8);
    EXPECT_EQ(prefs.getInt("CurrentMission"), live);
    EXPECT_EQ(world.engine().find("Player")->transform().position(), Vec3(float(live), 0, 0));
}

// Each case starts paused, at time scale 0. HOme and Restart set it back to 1, while Decline
// leaves it at 0. The scale is read before the step and the scene name after it, since the load
// waits for the step.
TEST(CustomGameManager, RestartHomeAndDeclineLoadTheirScenes) {
    StubScenes scenes;
    struct Case {
        void (CustomGameManager::*button)();
        std::string scene;
        float timeScale;
    };
    for (const Case& c : {Case{&CustomGameManager::HOme, "MainMenuZedirez", 1.0f},
                          Case{&CustomGameManager::Restart, "Gameplay", 1.0f},
                          Case{&CustomGameManager::Decline, "MainMenuZedirez", 0.0f}}) {
        TestWorld world(kTypes, 1, scenes.dir());
        PreferenceStore::current().setInt("CurrentMission", 3);
        ASSERT_TRUE(world.loadScene("Gameplay"));
        world.step();
        liveManager(world).Pause();
        (liveManager(world).*c.button)();
        EXPECT_EQ(Time::timeScale(), c.timeScale) << c.scene;
        world.step();
        EXPECT_EQ(world.scenes().activeSceneName(), c.scene);
        EXPECT_EQ(PreferenceStore::current().getInt("CurrentMission"),
                  3);  // the same mission is offered again
    }
}
