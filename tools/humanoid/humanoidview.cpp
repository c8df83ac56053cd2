// humanoidview: shows a scene file of characters in a window and writes a screenshot, optionally with
// every character playing one animator state, to look at the looks and clips without a game scene.
//
//   humanoidview tests/fixtures/humanoid_lineup.json /tmp/lineup.png [--state Walk] [--at 0.25]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Registrations.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/RunWindowed.h"
#include "platform/scene/SceneManager.h"

namespace {

// Holds every character in one state at one normalised time, so a still shows the pose asked for.
class PoseHold : public vb::Component {
public:
    static void describe(vb::TypeInfo<PoseHold>&) {}
    std::string state;
    float at = NAN;
    void onLateFrame() override {
        for (auto* anim : engine().findAll<vb::AnimationController>()) {
            const vb::AnimatorAsset* asset = anim->animator.get();
            if (!asset) continue;
            for (int layer = 0; layer < static_cast<int>(asset->layers.size()); ++layer) {
                if (asset->layers[layer].stateIndex(state) < 0) continue;
                anim->play(state, layer, std::isnan(at) ? vb::AnimationController::kKeepTime : at);
                if (!std::isnan(at)) anim->applyPose();
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: humanoidview SCENE_FILE SCREENSHOT [--state NAME] [--at TIME] [--seconds S]\n");
        return 2;
    }
    std::string state;
    float at = NAN;
    double seconds = 1.0;
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--state")
            state = argv[i + 1];
        else if (flag == "--at")
            at = std::stof(argv[i + 1]);
        else if (flag == "--seconds")
            seconds = std::stod(argv[i + 1]);
    }
    vb::Log::echo(true);
    vb::EngineOptions options;
    options.headless = false;
    options.dataDir = std::filesystem::temp_directory_path() / "humanoidview";
    std::filesystem::create_directories(options.dataDir);
    auto registrations = vb::allRegistrations();
    registrations.push_back([](vb::Registry& r) { r.add<PoseHold>(); });
    vb::Engine engine(options, registrations);
    if (!engine.system<vb::SceneManager>()->loadFileNow(argv[1], argv[1])) return 1;
    if (!state.empty()) {
        auto& hold = engine.createEntity("Pose Hold").addComponent<PoseHold>();
        hold.state = state;
        hold.at = at;
    }
    vb::WindowOptions w;
    w.screenshot = argv[2];
    w.seconds = seconds;
    return vb::runWindowed(engine, w);
}
