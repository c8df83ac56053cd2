/*
 * Builds collision meshes with a Bullet bounding-volume tree, either from arrays or from a JSON
 * asset. loadAsset checks the JSON types and converts the numbers, then make checks the geometry
 * before Bullet reads it. Both return null with a reason on failure, and loadAsset puts the
 * asset's path in front.
 */
#include "platform/physics/CollisionMesh.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include <btBulletCollisionCommon.h>
#include <nlohmann/json.hpp>

namespace vb {

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
CollisionMesh::~CollisionMesh() = default;

std::shared_ptr<const CollisionMesh> CollisionMesh::make(std::vector<Vec3> vertices,
                                                         std::vector<int> triangles, std::string& error) {
    // Zero is divisible by three, so an empty list needs its own test.
    if (triangles.empty() || triangles.size() % 3 != 0) {
        error = "a collision mesh needs whole triangles (" + std::to_string(triangles.size()) + " indices)";
        return nullptr;
    }
    // With at least one triangle present, passing this loop also proves that there is at least one
    // vertex.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            error = "triangle index " + std::to_string(i) + " (" + std::to_string(triangles[i]) +
                    ") is outside the " + std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z)) {
            error = "vertex " + std::to_string(i) + " is not a finite point";
            return nullptr;
        }
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<CollisionMesh> mesh(new CollisionMesh());
    // The vectors must reach their final home before the pointers below are taken: Bullet keeps
    // those pointers instead of copying the data, so neither vector may be resized afterwards.
    mesh->vertices_ = std::move(vertices);
    mesh->triangles_ = std::move(triangles);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->triangles_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->triangles_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh->arrays_->addIndexedMesh(part, PHY_INTEGER);
    // The tree refers to arrays_, which is declared before it in the class and so is destroyed
    // after it.
    mesh->tree_ = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays_.get(), true);
    return mesh;
}

std::shared_ptr<const CollisionMesh> CollisionMesh::loadAsset(const AssetRequest& request,
                                                              std::string& error) {
    std::ifstream in(request.file);
    // With exceptions off, a file that cannot be opened and one with bad syntax both give a
    // discarded value, caught below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto fail = [&](const std::string& why) {
        error = request.path + ": " + why;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // A missing key yields a null value, which then fails the array test; value itself would throw
    // on anything but an object, hence the earlier check.
    const auto& v = j.value("vertices", nlohmann::json());
    const auto& t = j.value("triangles", nlohmann::json());
    if (!v.is_array() || v.size() % 3 != 0)
        return fail("\"vertices\" must be a flat list of x, y, z numbers");
    if (!t.is_array()) return fail("\"triangles\" must be a list of vertex indices");
    std::vector<Vec3> vertices(v.size() / 3);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return fail("\"vertices\"[" + std::to_string(i) + "] is not a number");
        // Number 7 in the list goes to vertices[2][1], the y of the third vertex.
        vertices[i / 3][static_cast<int>(i % 3)] = v[i].get<float>();
    }
    std::vector<int> triangles(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // Compared as 64-bit so that 3000000000 is refused here instead of changing in the cast to
        // int. The check against the vertex count is left to make.
        if (!t[i].is_number_integer() || t[i].get<int64_t>() < 0 || t[i].get<int64_t>() > INT32_MAX)
            return fail("\"triangles\"[" + std::to_string(i) + "] is not a vertex index");
        triangles[i] = static_cast<int>(t[i].get<int64_t>());
    }
    std::string why;
    auto mesh = make(std::move(vertices), std::move(triangles), why);
    if (!mesh) return fail(why);
    return mesh;
}

}  // namespace vb
