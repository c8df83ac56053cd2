/*
 * Turns the scene's live lists into a frame plan with one pass per camera, or a blank screen pass
 * when no camera draws to the screen. build sorts the cameras and, for each, runs setUpPass before
 * the gather steps, because they read the position and matrices from the pass. Moving and static
 * meshes both go through batchFor, which collects instances with equal keys into one batch. Passes
 * and batches are reused between frames to save allocations, so old contents must be reset or
 * trimmed.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Entity.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSource.h"
#include "platform/render/StaticBatches.h"

namespace vb {

namespace {

// The matrix columns are the scaled axes, so the longest gives the factor by which a bounding
// sphere can grow: scale (1, 3, 2) gives 3. Using less would cull stretched objects still in view.
float largestScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The slot points at the file inside the texture asset, so it is usable only while that asset
// lives. No texture gives the default slot.
TextureSlot slotOf(const Asset<Texture>& texture) {
    TextureSlot slot;
    if (texture) slot.file = &texture->file;
    return slot;
}

}  // namespace

// 0 is kept for the screen. Setting the lowest bit stops a name whose hash is 0 from being taken
// for it.
uint64_t FramePlan::targetKey(const std::string& name) {
    return name.empty() ? 0 : (std::hash<std::string>{}(name) | 1u);
}

// Each field is mixed into the running value, so the same pointer in a different field gives a
// different result. Whatever is hashed here must also count in the key's equality, or equal keys
// could land in separate batches.
size_t BatchKeyHash::operator()(const BatchKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.mesh);
    h ^= std::hash<const void*>{}(k.texture.file) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<const void*>{}(k.texture.image) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<uint64_t>{}(k.texture.renderTarget) + (k.transparent ? 0x51 : 0) + (h << 6) + (h >> 2);
    return h;
}

void FrameBuilder::build(const SceneLists& scene, const RenderSettings& settings, int screenWidth,
                         int screenHeight, FramePlan& plan) {
    plan.screenWidth = screenWidth;
    plan.screenHeight = screenHeight;
    // Sorts a copy, so the scene's own list keeps its activation order.
    order_.assign(scene.cameras.begin(), scene.cameras.end());
    // Texture targets first so the screen cameras can show them; within each, rising depth, then the
    // order of activation for equal depths.
    std::stable_sort(order_.begin(), order_.end(), [](const Camera* a, const Camera* b) {
        // A texture camera at depth 5 and screen cameras at 0 and -1 come out as texture 5, screen
        // -1, screen 0.
        if (a->rendersToTexture() != b->rendersToTexture()) return a->rendersToTexture();
        return a->depth < b->depth;
    });
    bool anyOnScreen =
        std::any_of(order_.begin(), order_.end(), [](const Camera* c) { return !c->rendersToTexture(); });
    if (!anyOnScreen) order_.push_back(nullptr);  // nothing looks at the scene: a black screen for the UI
    // The list only grows, so spare passes keep their buffers for later; usedPasses says how many
    // belong to this frame.
    if (plan.passes.size() < order_.size()) plan.passes.resize(order_.size());
    plan.usedPasses = order_.size();
    for (size_t i = 0; i < order_.size(); ++i) {
        CameraPass& pass = plan.passes[i];
        setUpPass(order_[i], screenWidth, screenHeight, pass);
        if (!order_[i]) {
            // This pass may have served a real camera last frame, and those batches must not be
            // drawn again.
            pass.batches.clear();
            pass.particles.clear();
            continue;
        }
        gatherLights(scene, settings, pass);
        gatherMeshes(scene, order_[i], pass);
        gatherParticles(scene, pass);
    }
}

void FrameBuilder::setUpPass(const Camera* camera, int screenWidth, int screenHeight,
                             CameraPass& pass) const {
    // The matrices are left alone here, since build gives a pass without a camera no meshes or
    // particles.
    if (!camera) {
        pass.clearColor = pass.clearDepth = true;
        pass.background = Color::black();
        pass.target = 0;
        pass.width = screenWidth;
        pass.height = screenHeight;
        return;
    }
    pass.view = camera->viewMatrix();
    pass.projection = camera->projectionMatrix();
    const Transform& t = camera->transform();
    pass.position = t.position();
    pass.right = t.right();
    pass.up = t.up();
    pass.clearColor = camera->clearFlags == CameraClearFlags::SolidColor;
    // SolidColor clears colour and depth, Depth clears depth only, and Nothing clears neither,
    // drawing over what is there.
    pass.clearDepth = camera->clearFlags != CameraClearFlags::Nothing;
    pass.background = camera->backgroundColor;
    // Things thicken into the sky colour towards the far plane, so nothing pops in or out at its edge.
    bool fog = camera->fog && !camera->orthographic && camera->fogStart < camera->farClipPlane;
    pass.fogColor = camera->backgroundColor;
    // Start and end are both 0 when fog is off, which includes a fogStart at or past the far
    // plane, where there would be no distance to fade over.
    pass.fogStart = fog ? camera->fogStart : 0.0f;
    pass.fogEnd = fog ? camera->farClipPlane : 0.0f;
    pass.target = FramePlan::targetKey(camera->targetTexture);
    Vec2 size = camera->pixelSize();
    pass.width = static_cast<int>(size.x);
    pass.height = static_cast<int>(size.y);
}

void FrameBuilder::gatherLights(const SceneLists& scene, const RenderSettings& settings,
                                CameraPass& pass) const {
    LightSetup& l = pass.lights;
    // Starts from defaults so that a sun or points from the last use of this pass do not linger.
    l = LightSetup{};
    l.ambient = {settings.ambient.r, settings.ambient.g, settings.ambient.b};
    const Light* sun = nullptr;
    std::vector<std::pair<float, const Light*>> points;
    for (const Light* light : scene.lights) {
        if (light->type == LightType::Directional) {
            // One directional light is kept, the most intense; on a tie the first listed stays.
            if (!sun || light->intensity > sun->intensity) sun = light;
            continue;
        }
        float distance = glm::length(light->transform().position() - pass.position);
        // Distance to the edge of the light's reach, negative when the camera is inside it. A
        // light 30 away with range 25 scores 5 and goes before one 12 away with range 4, which
        // scores 8.
        points.emplace_back(distance - light->range, light);
    }
    if (sun) {
        l.sunDirection = sun->transform().forward();
        l.sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    // Lights whose reach comes closest to the camera matter most.
    size_t keep = std::min<size_t>(points.size(), LightSetup::kMaxPointLights);
    // Only the first keep entries need to be in order; the rest are dropped.
    std::partial_sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(keep), points.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keep; ++i) {
        const Light* p = points[i].second;
        l.points[i] = {p->transform().position(), std::max(p->range, 1e-3f),
                       Vec3(p->color.r, p->color.g, p->color.b) * p->intensity};
    }
    l.pointCount = static_cast<int>(keep);
}

// Finds the batch for a key or opens one in the next free slot. The reference holds only until the
// next call, since adding a batch can move the whole vector.
MeshBatch& FrameBuilder::batchFor(const BatchKey& key, const Mesh& mesh, CameraPass& pass) {
    // Neighbouring renderers mostly share a look (a street of the same houses): try the last one first.
    if (lastBatch_ < usedBatches_ && lastKey_ == key) return pass.batches[lastBatch_];
    auto [it, added] = batchIndex_.try_emplace(key, usedBatches_);
    lastKey_ = key;
    lastBatch_ = it->second;
    if (!added) return pass.batches[it->second];
    if (usedBatches_ == pass.batches.size()) pass.batches.emplace_back();
    MeshBatch& batch = pass.batches[usedBatches_++];
    batch.mesh = &mesh;
    batch.texture = key.texture;
    batch.transparent = key.transparent;
    // Clearing drops the instances from an earlier frame but keeps their memory.
    batch.instances.clear();
    return batch;
}

void FrameBuilder::gatherMeshes(const SceneLists& scene, const Camera* camera, CameraPass& pass) {
    // Batch indices are positions in one pass's vector, so none may carry over to the next camera.
    batchIndex_.clear();
    usedBatches_ = 0;
    lastBatch_ = static_cast<size_t>(-1);
    // Projection times view gives a frustum in world space, which is why the spheres below are
    // moved to the world before the test.
    Frustum frustum(pass.projection * pass.view);
    for (const MeshRenderer* r : scene.renderers) {
        if (!camera->sees(r->entity().layer())) continue;
        const Mesh& mesh = r->shape();
        if (mesh.indices().empty()) continue;
        glm::mat4 model = r->transform().localToWorld();
        Vec3 centre = Vec3(model * Vec4(mesh.boundsCenter(), 1.0f));
        if (!frustum.touches(centre, mesh.boundsRadius() * largestScale(model))) continue;
        batchFor(r->batchKey(), mesh, pass).instances.push_back(r->instanceAt(model));
    }
    if (scene.statics) gatherStatics(*scene.statics, camera, frustum, pass);
    // Cuts off batches left from an earlier frame. It has to come before the sort, which walks the
    // whole vector.
    pass.batches.resize(usedBatches_);
    sortSeeThrough(pass);
}

void FrameBuilder::gatherStatics(StaticBatches& statics, const Camera* camera, const Frustum& frustum,
                                 CameraPass& pass) {
    // Static instances are copied as stored, with the layer checked once per group. They join a
    // moving renderer's batch when the keys match.
    statics.forEachInView(frustum, [&](const StaticBatches::Group& g) {
        if (!camera->sees(g.layer)) return;
        std::vector<MeshInstance>& out = batchFor(g.key, *g.mesh, pass).instances;
        out.insert(out.end(), g.instances.begin(), g.instances.end());
    });
}

void FrameBuilder::sortSeeThrough(CameraPass& pass) const {
    // Solid batches go first in the order they were found; only the see-through ones after
    // firstClear are sorted by distance.
    auto firstClear = std::stable_partition(pass.batches.begin(), pass.batches.end(),
                                            [](const MeshBatch& b) { return !b.transparent; });
    // See-through things draw far to near so what is behind shows through what is in front.
    Vec3 eye = pass.position;
    // The fourth column of the model matrix is the object's origin in the world, so distance is
    // taken to that point and not to the bounds.
    auto distance = [&](const MeshInstance& i) { return glm::length(Vec3(i.model[3]) - eye); };
    for (auto b = firstClear; b != pass.batches.end(); ++b)
        std::sort(b->instances.begin(), b->instances.end(),
                  [&](const MeshInstance& x, const MeshInstance& y) { return distance(x) > distance(y); });
    // A batch draws as a unit and is placed by its farthest instance, which the sort above has
    // just moved to the front. A batch reaching out to 40 therefore draws before one reaching out
    // to 20.
    std::stable_sort(firstClear, pass.batches.end(), [&](const MeshBatch& x, const MeshBatch& y) {
        return distance(x.instances.front()) > distance(y.instances.front());
    });
}

void FrameBuilder::gatherParticles(const SceneLists& scene, CameraPass& pass) const {
    // Empties the particles but keeps the batches, so their buffers can be filled again.
    for (ParticleBatch& b : pass.particles) b.particles.clear();
    size_t used = 0;
    for (const ParticleSource* e : scene.emitters) {
        if (!e->hasParticles()) continue;
        TextureSlot texture = slotOf(e->particleTexture());
        bool additive = e->additiveBlend();
        // Only the first used entries belong to this frame. Searching further could match a
        // leftover batch that the final resize cuts off.
        auto it = std::find_if(
            pass.particles.begin(), pass.particles.begin() + static_cast<std::ptrdiff_t>(used),
            [&](const ParticleBatch& b) { return b.texture == texture && b.additive == additive; });
        if (it == pass.particles.begin() + static_cast<std::ptrdiff_t>(used)) {
            if (used == pass.particles.size()) pass.particles.emplace_back();
            it = pass.particles.begin() + static_cast<std::ptrdiff_t>(used++);
            it->texture = texture;
            it->additive = additive;
            it->particles.clear();
        }
        // Sources with the same texture and blend mode append to one batch, in the order of the
        // scene's list.
        e->appendParticles(it->particles);
    }
    pass.particles.resize(used);
}

}  // namespace vb
