/*
 * Builds an engine around a fresh temporary data folder and advances it by a fixed frame time, so
 * tests can load scenes, let time pass and read the log. The log is reached through static calls,
 * so it is shared by worlds that are alive together, and building a new one empties it.
 */
#include "platform/testing/TestWorld.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace vb {

std::vector<RegisterFn> platformRegistrations() {
    return {registerSceneTypes, registerAudioTypes, registerInputTypes, registerUiTypes};
}

static std::filesystem::path makeTempDir() {
    // mkdtemp replaces the X characters in place, so the edited string is itself the path to
    // return.
    std::string pattern = (std::filesystem::temp_directory_path() / "velbrook-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

TestWorld::TestWorld(std::vector<RegisterFn> registrations, uint64_t seed, std::filesystem::path assetsDir)
    : dataDir_(makeTempDir()) {
    Log::clear();
    std::vector<RegisterFn> all = platformRegistrations();
    all.insert(all.end(), registrations.begin(), registrations.end());
    EngineOptions options;
    options.assetsDir = std::move(assetsDir);
    options.dataDir = dataDir_;
    options.seed = seed;
    engine_ = std::make_unique<Engine>(options, all);
}

TestWorld::~TestWorld() {
    // The engine goes first, while its data folder still exists. The error_code overload reports a
    // failed removal without throwing from the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(frameTime);
}

void TestWorld::run(float seconds) {
    // Rounds up to whole frames; the small subtraction absorbs float error. At 1/60 s, 2 s stays
    // 120 frames, while 0.02 s is 1.2 and becomes 2.
    step(static_cast<int>(std::ceil(seconds / frameTime - 1e-4f)));
}

bool TestWorld::loadFixture(const std::string& name) {
    return scenes().loadFileNow(sourceDir() / "tests" / "fixtures" / name, "tests/fixtures/" + name);
}

bool TestWorld::loadScene(const std::string& name) {
    const SceneEntry* e = scenes().byName(name);
    return e && scenes().loadNow(*e);
}

bool TestWorld::loadScene(int buildIndex) {
    const SceneEntry* e = scenes().byIndex(buildIndex);
    return e && scenes().loadNow(*e);
}

const std::vector<std::string>& TestWorld::log() const {
    return Log::captured();
}
bool TestWorld::logged(std::string_view fragment) const {
    return Log::contains(fragment);
}
void TestWorld::clearLog() {
    Log::clear();
}

}  // namespace vb
