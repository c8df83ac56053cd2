/*
 * Replays a finished FramePlan through OpenGL. For each used pass it binds the target, clears it,
 * and draws the mesh batches and then the particles; the UI goes over the screen at the end.
 * Meshes, textures and render targets are created the first time a plan needs them and kept in
 * maps until the destructor, so later frames mostly just look them up. Passes run in plan order,
 * which lets a texture drawn by one camera be sampled by a later pass. The GL context must be
 * current for construction, drawing and destruction alike.
 */
#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Mesh.h"

namespace vb {

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as an
// offset into that buffer.
const void* byteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A white disc that fades to nothing at its rim, for particles without a texture of their own.
Bitmap softDot() {
    Bitmap dot;
    dot.width = dot.height = 64;
    dot.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Maps pixel centres to the range -1 to 1: x = 0 gives about -0.98 and x = 63 about
            // 0.98, so the disc is symmetric.
            float dx = (float(x) + 0.5f) / 32.0f - 1.0f, dy = (float(y) + 0.5f) / 32.0f - 1.0f;
            float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &dot.pixels[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Squaring softens the rim: halfway out fade is 0.5 and alpha 64, not 128. In the
            // corners the distance exceeds 1 and the clamp gives 0.
            p[3] = static_cast<uint8_t>(std::lround(255.0f * fade * fade));
        }
    return dot;
}

// Aims the per-instance attributes at the batch that starts at firstInstance in the shared buffer.
// This stands in for a base-instance draw call, which neither GL 3.3 nor ES 3.0 has in its core.
// The mesh's vertex array and the instance buffer must both be bound, because the calls record
// into the one and refer to the other.
void setInstancePointers(size_t firstInstance) {
    size_t base = firstInstance * sizeof(MeshInstance);
    const GLsizei stride = sizeof(MeshInstance);
    // A mat4 attribute takes up four locations, one per column, here 3 to 6.
    for (int column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(base + offsetof(MeshInstance, model) + sizeof(Vec4) * column));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(MeshInstance, uvTransform)));
}

// Replaces the buffer's whole content and leaves it bound to kind, so anything streamed into it
// before is gone for later draws.
template <class T>
void stream(GLenum kind, unsigned buffer, const std::vector<T>& data) {
    glBindBuffer(kind, buffer);
    // Orphaning the old store lets the driver keep drawing from it while we fill the new one.
    glBufferData(kind, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(kind, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

}  // namespace

// Stops early if the context is too old or a shader fails to build, and then the buffers and
// built-in textures don't exist. A caller has to check ready() before drawing.
GlDevice::GlDevice(bool es) {
    int version = epoxy_gl_version();
    bool isEs = !epoxy_is_desktop_gl();
    description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. These
    // are the first versions with instanced attribute divisors in the core.
    if (version < (isEs ? 30 : 33)) {
        error_ =
            "OpenGL " + std::string(isEs ? "ES 3.0" : "3.3") + " or newer is needed, found " + description_;
        return;
    }
    setUpPrograms(es || isEs);
    if (!ready()) return;
    setUpBuffers();
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    Bitmap white;
    white.width = white.height = 1;
    white.pixels.assign(whitePixel, whitePixel + 4);
    white_ = upload(white, false, true);
    softDot_ = upload(softDot(), true, false);
    // GL takes counter-clockwise as the front by default, and with culling on it would then drop
    // the faces meant to be seen.
    glFrontFace(GL_CW);  // our triangles run clockwise as seen from the front
    // Lets a fragment at exactly the stored depth pass, which the default GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
}

GlDevice::~GlDevice() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [file, id] : files_)
        if (id != white_) glDeleteTextures(1, &id);
    for (auto& [image, entry] : images_) glDeleteTextures(1, &entry.second);
    for (auto& [key, t] : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    // A slot that never got an image holds name 0, which glDeleteTextures ignores.
    for (PageTexture& p : pages_) glDeleteTextures(1, &p.id);
    const unsigned buffers[] = {instanceBuffer_, particleBuffer_, cornerBuffer_, uiBuffer_};
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
}

// The || chain stops at the first program that fails, so error_ tells of that one and no uniforms
// are looked up.
void GlDevice::setUpPrograms(bool es) {
    if (!mesh_.build(es, "mesh", shaders::kMeshVertex, shaders::kMeshFragment, error_) ||
        !particle_.build(es, "particle", shaders::kParticleVertex, shaders::kParticleFragment, error_) ||
        !ui_.build(es, "UI", shaders::kUiVertex, shaders::kUiFragment, error_))
        return;
    // The values fill the struct by position, so their order has to match the order of its fields;
    // a swap would compile and send data to the wrong uniform.
    meshU_ = {mesh_.uniform("uViewProjection"), mesh_.uniform("uTexture"),    mesh_.uniform("uAmbient"),
              mesh_.uniform("uSunDirection"),   mesh_.uniform("uSunColor"),   mesh_.uniform("uPointCount"),
              mesh_.uniform("uPointPlace"),     mesh_.uniform("uPointColor"), mesh_.uniform("uEye"),
              mesh_.uniform("uFogColor"),       mesh_.uniform("uFogRange")};
    particleU_ = {particle_.uniform("uViewProjection"), particle_.uniform("uTexture"),
                  particle_.uniform("uRight"), particle_.uniform("uUp")};
    uiU_ = {ui_.uniform("uScreen"), ui_.uniform("uTexture")};
}

void GlDevice::setUpBuffers() {
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &uiBuffer_);

    // Bottom left, bottom right, top left, top right: the order a four-vertex triangle strip
    // needs. The square has side 1 and is centred on the origin.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // An attribute remembers the buffer bound when its pointer is set, so attribute 0 keeps
    // reading the corners while 1 and 2 read the particles. Refilling particleBuffer_ later keeps
    // its name, and this setup stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(0));
    // Divisor 1 advances the attribute once per particle; without it, each corner would take the
    // next particle's data.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

// Uploads a mesh on first sight and finds it by id from then on, so new geometry under an id
// already seen is not picked up.
const GlDevice::GpuMesh& GlDevice::meshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end()) return it->second;
    GpuMesh m;
    m.indexCount = static_cast<int>(mesh.indices().size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Vertex, uv)));
    glGenBuffers(1, &m.indices);
    // The index buffer binding is stored in the vertex array, so it has to be made while m.vao is
    // bound and left in place until that is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Only switches the instance attributes on. Their pointers depend on where a batch starts in
    // the instance buffer, so drawMeshes sets them before each draw.
    for (int location = 3; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(mesh.id(), m).first->second;
}

// Leaves the new texture bound on the active unit, so callers have to bind the texture they want
// after this returns.
unsigned GlDevice::upload(const Bitmap& image, bool mipmaps, bool repeat) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its mip levels makes it incomplete, and it would sample
    // as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return id;
}

// Picks the first source the slot has, in the order render target, image in memory, file. The
// fallback serves an empty slot, or a target no pass has drawn yet.
unsigned GlDevice::textureFor(const TextureSlot& slot, unsigned fallback) {
    if (slot.renderTarget) {
        unsigned id = targetTexture(slot.renderTarget);
        return id ? id : fallback;
    }
    if (slot.image) {
        auto& entry = images_[slot.image];
        // The entry keeps the address of the pixels it uploaded. A new entry or a bitmap with new
        // storage differs from it and is uploaded, after the old texture is freed; pixels
        // rewritten at the same address are not noticed.
        if (entry.first != slot.image->pixels.data()) {
            if (entry.second) glDeleteTextures(1, &entry.second);
            entry = {slot.image->pixels.data(), upload(*slot.image, true, true)};
        }
        return entry.second;
    }
    if (!slot.file) return fallback;
    // Enters white_ before trying the file, so a failed load stays in the map and isn't read and
    // logged again each frame.
    auto [it, added] = files_.try_emplace(slot.file->string(), white_);
    if (added) {
        Bitmap image;
        std::string error;
        if (Bitmap::load(*slot.file, image, error))
            it->second = upload(image, true, true);
        else
            log("Texture not drawn: " + error);  // once; it stays white
    }
    return it->second;
}

unsigned GlDevice::targetTexture(uint64_t key) const {
    auto it = targets_.find(key);
    return it == targets_.end() ? 0 : it->second.color;
}

void GlDevice::bindTarget(const CameraPass& pass) {
    if (!pass.target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, pass.width, pass.height);
        return;
    }
    Target& t = targets_[pass.target];
    // A target just added by the lookup has no size yet, so this covers both first use and a
    // resize. A resize keeps the same GL names and only replaces their storage, which leaves the
    // contents undefined until the pass draws.
    if (t.width != pass.width || t.height != pass.height) {
        if (!t.framebuffer) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenTextures(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        t.width = pass.width;
        t.height = pass.height;
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is just one mip level, and GL's default minifying filter expects a full chain, so
        // a plain filter has to be set before the texture can be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
}

void GlDevice::draw(const FramePlan& plan, FrameStats& stats) {
    stats = {};
    // Passes past usedPasses still hold data from earlier frames and must not be drawn.
    for (size_t i = 0; i < plan.usedPasses && i < plan.passes.size(); ++i) drawPass(plan.passes[i], stats);
    // The last pass may have left a texture target or a smaller viewport in place, and the UI
    // belongs on the whole screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, plan.screenWidth, plan.screenHeight);
    drawUi(plan, stats);
}

void GlDevice::drawPass(const CameraPass& pass, FrameStats& stats) {
    bindTarget(pass);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear obeys the depth mask: with depth writes off, the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    drawMeshes(pass, stats);
    drawParticles(pass, stats);
}

// Gathers the instances of all batches into one upload, then draws each batch from its own stretch
// of the buffer. With batches of 3 and 2 instances, first is 0 and then 3.
void GlDevice::drawMeshes(const CameraPass& pass, FrameStats& stats) {
    if (pass.batches.empty()) return;
    staging_.clear();
    for (const MeshBatch& b : pass.batches)
        staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    stream(GL_ARRAY_BUFFER, instanceBuffer_, staging_);

    mesh_.use();
    glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(meshU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(meshU_.texture, 0);
    glUniform3fv(meshU_.ambient, 1, glm::value_ptr(pass.lights.ambient));
    glUniform3fv(meshU_.sunDirection, 1, glm::value_ptr(pass.lights.sunDirection));
    glUniform3fv(meshU_.sunColor, 1, glm::value_ptr(pass.lights.sunColor));
    glUniform1i(meshU_.pointCount, pass.lights.pointCount);
    glUniform3fv(meshU_.eye, 1, glm::value_ptr(pass.position));
    glUniform3f(meshU_.fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    glUniform2f(meshU_.fogRange, pass.fogStart, pass.fogEnd);
    // The uniform calls need tightly packed arrays, while PointLightData mixes place, range and
    // colour, so they are split here. pointCount must not exceed kMaxPointLights; entries beyond
    // it stay unset and are not sent.
    Vec4 places[LightSetup::kMaxPointLights];
    Vec3 colors[LightSetup::kMaxPointLights];
    for (int i = 0; i < pass.lights.pointCount; ++i) {
        places[i] = Vec4(pass.lights.points[i].position, pass.lights.points[i].range);
        colors[i] = pass.lights.points[i].color;
    }
    if (pass.lights.pointCount > 0) {
        glUniform4fv(meshU_.pointPlace, pass.lights.pointCount, glm::value_ptr(places[0]));
        glUniform3fv(meshU_.pointColor, pass.lights.pointCount, glm::value_ptr(colors[0]));
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    size_t first = 0;
    for (const MeshBatch& b : pass.batches) {
        // See-through things are tested against depth but don't write it, so they can't hide one
        // another. That relies on the plan listing opaque batches first and see-through ones far
        // to near.
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const GpuMesh& m = meshFor(*b.mesh);
        glBindVertexArray(m.vao);
        // Needed for every batch: meshFor binds the mesh's own vertex buffer when it uploads, and
        // the instance pointers would then refer to that.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        setInstancePointers(first);
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture, white_));
        auto count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
        first += b.instances.size();
        stats.drawCalls++;
        stats.instances += count;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        stats.triangles += m.indexCount / 3 * count;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlDevice::drawParticles(const CameraPass& pass, FrameStats& stats) {
    if (pass.particles.empty()) return;
    particle_.use();
    glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(particleU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(particleU_.texture, 0);
    glUniform3fv(particleU_.right, 1, glm::value_ptr(pass.right));
    glUniform3fv(particleU_.up, 1, glm::value_ptr(pass.up));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(particleVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const ParticleBatch& b : pass.particles) {
        // Each batch overwrites the buffer from the start, so the pointers set in setUpBuffers fit
        // as they are, with no offset as for meshes.
        stream(GL_ARRAY_BUFFER, particleBuffer_, b.particles);
        // Additive particles only add light: 1.0 at alpha 0.5 over 0.4 gives 0.9, where normal
        // blending gives 0.7. Their order among themselves therefore doesn't matter.
        glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture, softDot_));
        auto count = static_cast<GLsizei>(b.particles.size());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        stats.drawCalls++;
        stats.instances += count;
        stats.triangles += 2 * count;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Pages count from 1, so page 1 sits in slot 0. An unknown page or one without an image yields
// white_. A change of version uploads the whole page anew, without mipmaps and clamped at the
// edges.
unsigned GlDevice::pageTexture(const UiList& ui, uint32_t page) {
    if (page == 0 || page > ui.fontPages.size()) return white_;
    const UiPage& source = ui.fontPages[page - 1];
    if (pages_.size() < page) pages_.resize(page);
    PageTexture& t = pages_[page - 1];
    if (!source.image || source.image->empty()) return white_;
    if (!t.id || t.version != source.version) {
        if (t.id) glDeleteTextures(1, &t.id);
        t.id = upload(*source.image, false, false);
        t.version = source.version;
    }
    return t.id;
}

void GlDevice::drawUi(const FramePlan& plan, FrameStats& stats) {
    const UiList& ui = plan.ui;
    if (ui.draws.empty()) return;
    ui_.use();
    // Sent as at least 1, so a window with no area never hands the shader a zero size.
    glUniform2f(uiU_.screen, float(std::max(plan.screenWidth, 1)), float(std::max(plan.screenHeight, 1)));
    glUniform1i(uiU_.texture, 0);
    // Without the depth test the list order decides: later draws cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so the screen stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
    // GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    stream(GL_ARRAY_BUFFER, uiBuffer_, ui.vertices);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDraw& d : ui.draws) {
        unsigned texture = d.fontAtlas ? pageTexture(ui, d.fontAtlas) : textureFor(d.texture, white_);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        stats.drawCalls++;
        stats.triangles += static_cast<int>(d.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Reads the back buffer, so it has to run after drawing and before the buffers are swapped, when
// the content becomes undefined. Rows come bottom first, as GL's origin is the lower left corner.
// A size of zero or less returns false and leaves out untouched.
bool GlDevice::readScreen(int width, int height, Bitmap& out) const {
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // a screenshot is opaque
    return glGetError() == GL_NO_ERROR;
}

}  // namespace vb
