#pragma once
// A headless engine for tests: temporary data folder, fixed seed, fixed frame time, captured log.
//
//   vb::TestWorld world({registerMissionTypes});
//   world.loadFixture("two_triggers.json");
//   world.run(2.0f);
//   EXPECT_TRUE(world.logged("Mission completed"));
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace vb {

class TestWorld {
public:
    static std::filesystem::path sourceDir() { return sourceTree(); }

    explicit TestWorld(std::vector<RegisterFn> registrations = {}, uint64_t seed = 1,
                       std::filesystem::path assetsDir = sourceDir() / "assets");
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& engine() { return *engine_; }
    SceneManager& scenes() { return *engine_->system<SceneManager>(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    Entity& create(std::string name, Entity* parent = nullptr) {
        return engine_->createEntity(std::move(name), parent);
    }

    void step(int frames = 1);
    void run(float seconds);  // whole frames covering that much real time
    float frameTime = 1.0f / 60.0f;

    // Loads tests/fixtures/NAME or a scene of the build list at once; false (and a logged line) if bad.
    bool loadFixture(const std::string& name);
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);

    const std::vector<std::string>& log() const;
    bool logged(std::string_view fragment) const;
    void clearLog();

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
};

// Every platform type the harness registers before the test's own.
std::vector<RegisterFn> platformRegistrations();

}  // namespace vb
