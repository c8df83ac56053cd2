/*
 * Loads a glTF file into a single mesh with one base colour and one texture. Model::read() lets
 * tinygltf parse the file through the callbacks in ModelFiles, then Merger walks the scene's nodes
 * and appends each triangle primitive in the game's frame. The colour and texture come from the
 * first material met on that walk. Model::loadAsset() wraps this for the asset cache. Failures
 * travel back as false with a message in the error string.
 */
#include "platform/render/Model.h"

#include <tiny_gltf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vb {

namespace {

using Gltf = tinygltf::Model;

// Reads one accessor of floats, checked against its buffer; false when it does not fit.
bool readFloats(const Gltf& g, int index, int width, std::vector<float>& out) {
    // A missing attribute arrives as index -1 and is refused here.
    if (index < 0 || index >= static_cast<int>(g.accessors.size())) return false;
    const auto& a = g.accessors[static_cast<size_t>(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != width)
        return false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size())) return false;
    const auto& view = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g.buffers.size())) return false;
    const auto& data = g.buffers[static_cast<size_t>(view.buffer)].data;
    // A byteStride of 0 means the elements are tightly packed.
    size_t stride = view.byteStride ? view.byteStride : sizeof(float) * static_cast<size_t>(width);
    size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three elements of width 3 at
    // stride 16 need 2 * 16 + 12 = 44 bytes from start.
    if (a.count > 0 && start + stride * (a.count - 1) + sizeof(float) * width > data.size()) return false;
    out.resize(a.count * static_cast<size_t>(width));
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(width)], &data[start + i * stride], sizeof(float) * width);
    return true;
}

// Widens 8, 16 or 32 bit indices to 32 bits, with the same bounds check as readFloats(). Any other
// component type gets size 0 and is refused.
bool readIndices(const Gltf& g, int index, std::vector<uint32_t>& out) {
    if (index < 0 || index >= static_cast<int>(g.accessors.size())) return false;
    const auto& a = g.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size())) return false;
    const auto& view = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g.buffers.size())) return false;
    const auto& data = g.buffers[static_cast<size_t>(view.buffer)].data;
    size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                              : 0;
    if (!size) return false;
    size_t stride = view.byteStride ? view.byteStride : size, start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + size > data.size()) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &data[start + i * stride];
        // Assembles little-endian bytes by hand, which needs no alignment: 0x34, 0x12 gives
        // 0x1234. The top byte is widened before its shift so that it cannot run into the sign bit
        // of an int.
        out[i] = size == 1   ? p[0]
                 : size == 2 ? uint32_t(p[0] | p[1] << 8)
                             : uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24;
    }
    return true;
}

// A full matrix wins over separate parts. It is copied element by element because both glTF and
// glm store columns first.
glm::mat4 localMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last. Absent
    // parts count as identity.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Gathers all triangles of the visited nodes into one vertex and one index list. After a failure
// the lists may be partly filled and must not be used. It keeps references to the parsed file and
// the error string, so both must outlive it.
class Merger {
public:
    Merger(const Gltf& g, std::string& error) : g_(g), error_(error) {}

    // Visits a node and its children depth first, passing down the accumulated transform. The
    // depth limit also ends the recursion when a node is its own descendant. A mesh used by
    // several nodes is appended once for each.
    bool node(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(g_.nodes.size()) || depth > 64)
            return fail("bad node " + std::to_string(index));
        const auto& n = g_.nodes[static_cast<size_t>(index)];
        glm::mat4 world = parent * localMatrix(n);
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(g_.meshes.size()))
                return fail("bad mesh " + std::to_string(n.mesh));
            for (const auto& p : g_.meshes[static_cast<size_t>(n.mesh)].primitives)
                if (!primitive(p, world)) return false;
        }
        for (int child : n.children)
            if (!node(child, world, depth + 1)) return false;
        return true;
    }

    int firstMaterial = -1;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

private:
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
        // A mode of -1 stands for none given and counts as triangles. Strips and fans are skipped
        // too, without an error.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines and points are not drawn
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<float> positions, normals, uvs;
        if (!readFloats(g_, attribute("POSITION"), 3, positions))
            return fail("a primitive has no usable POSITION");
        size_t count = positions.size() / 3;
        // Normals and uvs are optional: if unreadable or of a different count than the positions,
        // they are replaced by defaults below instead of failing the model.
        bool haveNormals =
            readFloats(g_, attribute("NORMAL"), 3, normals) && normals.size() == positions.size();
        bool haveUvs = readFloats(g_, attribute("TEXCOORD_0"), 2, uvs) && uvs.size() / 2 == count;
        std::vector<uint32_t> local;
        if (p.indices >= 0) {
            if (!readIndices(g_, p.indices, local)) return fail("a primitive has unusable indices");
        } else {
            // Without indices, the vertices form triangles in the order they are stored.
            for (uint32_t i = 0; i < count; ++i) local.push_back(i);
        }
        // A primitive without a material has -1 here, so the search goes on to the next one.
        if (firstMaterial < 0) firstMaterial = p.material;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        // Must be taken before this primitive's vertices are appended, as its indices count from
        // its own first vertex. With 24 vertices already present, the triangle 0, 1, 2 is stored
        // as 24, 26, 25.
        uint32_t base = static_cast<uint32_t>(vertices.size());
        // The file is right-handed with +Z towards the viewer; the game's frame has +Z forward.
        auto flip = [](Vec3 v) { return Vec3(v.x, v.y, -v.z); };
        for (size_t i = 0; i < count; ++i) {
            Vertex v;
            v.position =
                flip(Vec3(world * Vec4(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2], 1.0f)));
            v.normal = haveNormals
                           ? glm::normalize(flip(
                                 normalMatrix * Vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2])))
                           : Vec3(0, 1, 0);
            // Turns v upside down, so 0.25 becomes 0.75. This goes together with the row flip in
            // imageOf(); change both or neither.
            v.uv = haveUvs ? Vec2(uvs[2 * i], 1.0f - uvs[2 * i + 1]) : Vec2(0.0f);
            vertices.push_back(v);
        }
        // One or two indices left over at the end are dropped.
        for (size_t t = 0; t + 2 < local.size(); t += 3) {
            // Checked against this primitive's own count, since a larger index could otherwise
            // land on another primitive's vertices.
            if (local[t] >= count || local[t + 1] >= count || local[t + 2] >= count)
                return fail("an index is out of range");
            // Mirroring Z turns the winding round; swapping two corners turns it back.
            indices.insert(indices.end(), {base + local[t], base + local[t + 2], base + local[t + 1]});
        }
        return true;
    }

    const Gltf& g_;
    std::string& error_;
};

// Expands an 8 bit image of one to four channels to RGBA. Anything else, or too little pixel data,
// gives an empty bitmap, which MeshRenderer::modelTexture() treats as no texture.
Bitmap imageOf(const tinygltf::Image& source) {
    Bitmap out;
    if (source.bits != 8 || source.component < 1 || source.component > 4 || source.width <= 0 ||
        source.height <= 0)
        return out;
    size_t pixels = static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
    size_t channels = static_cast<size_t>(source.component);
    if (source.image.size() < pixels * channels) return out;
    out.width = source.width;
    out.height = source.height;
    out.pixels.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &source.image[i * channels];
        // One and two channel images are grey, the second channel being alpha: (200, 128) becomes
        // (200, 200, 200, 128). One and three channel images become opaque.
        uint8_t grey = p[0];
        out.pixels[4 * i + 0] = grey;
        out.pixels[4 * i + 1] = channels >= 3 ? p[1] : grey;
        out.pixels[4 * i + 2] = channels >= 3 ? p[2] : grey;
        out.pixels[4 * i + 3] = channels == 4 ? p[3] : channels == 2 ? p[1] : 255;
    }
    out.flipRows();
    return out;
}

// The loader's own file functions would read any path a model names (absolute, "..", the working
// folder, a FIFO that never ends). These keep it to the assets.
struct ModelFiles {
    // Must be in canonical form, because inside() compares it with a canonical path purely as
    // text.
    std::filesystem::path root;

    static ModelFiles& of(void* data) { return *static_cast<ModelFiles*>(data); }

    // Resolves links and ".." before comparing. With root /game/assets, the path
    // /game/assets/../save.png becomes ../save.png relative to it and is refused for its first
    // component.
    bool inside(const std::string& path) const {
        std::error_code ec;
        auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
        if (ec) return false;
        auto relative = full.lexically_relative(root);
        return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
    }

    // Existence alone, so that reading a file that breaks the rules says which rule.
    static bool exists(const std::string& path, void*) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }
    // Returns the path as it stands, so "~" and environment variables are not expanded.
    static std::string expand(const std::string& path, void*) { return path; }
    static bool write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err = "models are never written";
        return false;
    }
    static bool readAll(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                        void* data) {
        auto refuse = [&](const std::string& why) {
            if (err) *err = why;
            return false;
        };
        if (!of(data).inside(path)) return refuse("it lies outside the assets folder");
        // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer, so
        // the file type check below is reached.
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return refuse(std::strerror(errno));
        // Asks about the open descriptor and not the path, so the answer concerns the very file
        // that is read. The size limit is applied before memory is reserved for the contents.
        struct stat info {};
        bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        if (!regular || static_cast<uintmax_t>(info.st_size) > Model::kMaxFileBytes) {
            ::close(fd);
            return refuse(regular ? "it is larger than " + std::to_string(Model::kMaxFileBytes >> 20) + " MiB"
                                  : "it is not a regular file");
        }
        out->resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        // A read may deliver less than asked for, so it goes on until the buffer is full or
        // nothing more comes. The buffer is then cut to what arrived.
        while (done < out->size()) {
            ssize_t n = ::read(fd, out->data() + done, out->size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
        out->resize(done);
        return true;
    }
};

}  // namespace

// Writes to out only once the geometry is complete, so a false return leaves it untouched.
// Problems with the material or texture do not fail the load.
bool Model::read(const std::filesystem::path& file, Model& out, std::string& error,
                 const std::filesystem::path& root) {
    std::error_code ec;
    // With no root given, the model may read only from its own folder and below. The loader keeps
    // the address of this object, so it must live as long as the loader is in use.
    ModelFiles files{std::filesystem::weakly_canonical(root.empty() ? file.parent_path() : root, ec)};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(
        {&ModelFiles::exists, &ModelFiles::expand, &ModelFiles::readAll, &ModelFiles::write, &files});
    Gltf g;
    std::string err, warn;
    bool binary = file.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&g, &err, &warn, file.string())
                     : loader.LoadASCIIFromFile(&g, &err, &warn, file.string());
    if (!ok) {
        error = err.empty() ? "not a readable glTF file" : err;
        return false;
    }
    Merger merger(g, error);
    // Uses the first scene when the file names no default one.
    int sceneIndex = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (sceneIndex < static_cast<int>(g.scenes.size())) {
        for (int node : g.scenes[static_cast<size_t>(sceneIndex)].nodes)
            if (!merger.node(node, glm::mat4(1.0f), 0)) return false;
    } else {
        error = "the file has no scene";
        return false;
    }
    if (merger.indices.empty()) {
        error = "the file has no triangles";
        return false;
    }
    // The lists are moved out of the merger here; only its firstMaterial is still used afterwards.
    out.mesh = Mesh(std::move(merger.vertices), std::move(merger.indices));
    if (merger.firstMaterial >= 0 && merger.firstMaterial < static_cast<int>(g.materials.size())) {
        const auto& pbr = g.materials[static_cast<size_t>(merger.firstMaterial)].pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            out.baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                             float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
        // A material names a texture, which in turn names an image. Each index is checked, and one
        // out of range leaves the model without a texture.
        int texture = pbr.baseColorTexture.index;
        if (texture >= 0 && texture < static_cast<int>(g.textures.size())) {
            int source = g.textures[static_cast<size_t>(texture)].source;
            if (source >= 0 && source < static_cast<int>(g.images.size()))
                out.baseTexture = imageOf(g.images[static_cast<size_t>(source)]);
        }
    }
    return true;
}

// Uses the cache's root as the limit, so a model can share textures from other asset folders. The
// asset's path is put before the message to show which file failed.
std::shared_ptr<const Model> Model::loadAsset(const AssetRequest& request, std::string& error) {
    auto model = std::make_shared<Model>();
    std::string why;
    if (!read(request.file, *model, why, request.cache.root())) {
        error = "assets/" + request.path + ": " + why;
        return nullptr;
    }
    return model;
}

}  // namespace vb
