#pragma once
// What one frame draws, worked out on the CPU from the scene: per camera, instanced batches of meshes
// that share a mesh and texture, the particles, the lights; then the UI. The GPU side only replays it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace vb {

class Mesh;
struct Bitmap;

// A texture from a file (by path) or one held in memory by a model; neither means plain white.
struct TextureSlot {
    const std::filesystem::path* file = nullptr;
    const Bitmap* image = nullptr;
    uint64_t renderTarget = 0;  // a camera's target texture, by its key (see FramePlan::targetKey)
    bool operator==(const TextureSlot&) const = default;
    bool none() const { return !file && !image && !renderTarget; }
};

// What makes two renderers drawable in one instanced call.
struct BatchKey {
    uint64_t mesh = 0;
    TextureSlot texture;
    bool transparent = false;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const;
};

struct MeshInstance {
    glm::mat4 model;
    Vec4 color;
    Vec4 uvTransform;  // scale xy, offset zw
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    TextureSlot texture;
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

struct ParticleInstance {
    Vec4 positionSize;
    Vec4 color;
};

struct ParticleBatch {
    TextureSlot texture;
    bool additive = false;
    std::vector<ParticleInstance> particles;
};

struct PointLightData {
    Vec3 position{0.0f};
    float range = 10.0f;
    Vec3 color{0.0f};
};

struct LightSetup {
    static constexpr int kMaxPointLights = 8;
    Vec3 ambient{0.35f};
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 sunColor{0.0f};
    std::array<PointLightData, kMaxPointLights> points{};
    int pointCount = 0;
};

struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::black();
    // Distance fog: from fogStart to fogEnd things fade into fogColor; off when fogEnd is not beyond it.
    Color fogColor = Color::black();
    float fogStart = 0.0f, fogEnd = 0.0f;
    uint64_t target = 0;  // 0: the screen
    int width = 0, height = 0;
    LightSetup lights;
    std::vector<MeshBatch> batches;  // opaque first, then transparent ones far to near
    std::vector<ParticleBatch> particles;
};

struct UiVertex {
    Vec2 position;  // pixels, bottom-left origin
    Vec2 uv;
    Vec4 color;
};

struct UiDraw {
    TextureSlot texture;
    uint32_t fontAtlas = 0;  // 1-based page of the font atlas; 0 when the texture slot applies
    uint32_t first = 0;      // index of the first vertex
    uint32_t count = 0;      // vertices, three per triangle
};

// A page of the font atlas; the version changes whenever glyphs are added to it.
struct UiPage {
    const Bitmap* image = nullptr;
    uint64_t version = 0;
};

struct UiList {
    std::vector<UiVertex> vertices;
    std::vector<UiDraw> draws;
    std::vector<UiPage> fontPages;
    void clear() {
        vertices.clear();
        draws.clear();
        fontPages.clear();
    }
};

struct FramePlan {
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraPass> passes;  // texture targets first, then the screen in depth order
    UiList ui;
    size_t usedPasses = 0;  // passes past this are kept only for their memory
    static uint64_t targetKey(const std::string& name);
};

// What the GPU did with the last plan.
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

}  // namespace vb
