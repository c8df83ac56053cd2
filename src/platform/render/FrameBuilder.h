#pragma once
// Works out a frame's plan from the live cameras, lights, renderers and particles: culls what no camera
// sees and gathers the rest into one instanced batch per mesh, texture and transparency.
#include <unordered_map>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderSettings.h"

namespace vb {

class Camera;
struct Frustum;
class Light;
class MeshRenderer;
class ParticleSource;
class StaticBatches;

struct SceneLists {
    const std::vector<Camera*>& cameras;
    const std::vector<Light*>& lights;
    const std::vector<MeshRenderer*>& renderers;
    const std::vector<ParticleSource*>& emitters;
    StaticBatches* statics = nullptr;
};

class FrameBuilder {
public:
    void build(const SceneLists& scene, const RenderSettings& settings, int screenWidth, int screenHeight,
               FramePlan& plan);

private:
    void setUpPass(const Camera* camera, int screenWidth, int screenHeight, CameraPass& pass) const;
    void gatherLights(const SceneLists& scene, const RenderSettings& settings, CameraPass& pass) const;
    void gatherMeshes(const SceneLists& scene, const Camera* camera, CameraPass& pass);
    void gatherStatics(StaticBatches& statics, const Camera* camera, const Frustum& frustum,
                       CameraPass& pass);
    void sortSeeThrough(CameraPass& pass) const;
    void gatherParticles(const SceneLists& scene, CameraPass& pass) const;
    MeshBatch& batchFor(const BatchKey& key, const Mesh& mesh, CameraPass& pass);

    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex_;
    size_t usedBatches_ = 0;
    BatchKey lastKey_{};
    size_t lastBatch_ = static_cast<size_t>(-1);
    std::vector<const Camera*> order_;
};

}  // namespace vb
