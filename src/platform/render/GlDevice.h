#pragma once
// The GPU side of the renderer: meshes, textures and render targets uploaded on first use, and a frame
// plan replayed with instanced draws. Needs the window's GL context to be current.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlProgram.h"

namespace vb {

class GlDevice {
public:
    explicit GlDevice(bool es);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& description() const { return description_; }  // vendor, renderer and version

    void draw(const FramePlan& plan, FrameStats& stats);
    // The screen as last drawn (before it is shown), bottom row first.
    bool readScreen(int width, int height, Bitmap& out) const;
    // The colour texture a camera draws into, by its target name's key; 0 if none yet.
    unsigned targetTexture(uint64_t key) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct Target {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct PageTexture {
        unsigned id = 0;
        uint64_t version = 0;
    };

    void setUpPrograms(bool es);
    void setUpBuffers();
    const GpuMesh& meshFor(const Mesh& mesh);
    unsigned textureFor(const TextureSlot& slot, unsigned fallback);
    unsigned upload(const Bitmap& image, bool mipmaps, bool repeat);
    unsigned pageTexture(const UiList& ui, uint32_t page);
    void bindTarget(const CameraPass& pass);
    void drawPass(const CameraPass& pass, FrameStats& stats);
    void drawMeshes(const CameraPass& pass, FrameStats& stats);
    void drawParticles(const CameraPass& pass, FrameStats& stats);
    void drawUi(const FramePlan& plan, FrameStats& stats);

    std::string error_;
    std::string description_;
    GlProgram mesh_, particle_, ui_;
    struct MeshUniforms {
        int viewProjection, texture, ambient, sunDirection, sunColor, pointCount, pointPlace, pointColor, eye,
            fogColor, fogRange;
    } meshU_{};
    struct ParticleUniforms {
        int viewProjection, texture, right, up;
    } particleU_{};
    struct UiUniforms {
        int screen, texture;
    } uiU_{};

    unsigned instanceBuffer_ = 0, particleBuffer_ = 0, cornerBuffer_ = 0, particleVao_ = 0;
    unsigned uiBuffer_ = 0, uiVao_ = 0;
    unsigned white_ = 0, softDot_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, unsigned> files_;
    std::unordered_map<const Bitmap*, std::pair<const uint8_t*, unsigned>> images_;
    std::unordered_map<uint64_t, Target> targets_;
    std::vector<PageTexture> pages_;
    std::vector<MeshInstance> staging_;
    std::vector<ParticleInstance> particleStaging_;
};

}  // namespace vb
