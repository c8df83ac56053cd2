/*
 * Builds the six built-in meshes out of two patterns, flat grids and stacked rings. The shape
 * functions feed corners to a MeshMaker, which collects vertices, turns triangles outwards by
 * their normals and finally hands its buffers to a Mesh. Shape code can thus list corners in
 * whatever order is handy, but it must give normals that point outwards. The finished meshes are
 * kept in one table for the life of the program.
 */
#include "platform/render/Primitives.h"

#include <cmath>

namespace vb {

namespace {

constexpr float kPi = 3.14159265358979f;

class MeshMaker {
public:
    // The normal may have any length but zero, which cannot be normalised. The returned index is
    // what triangle() expects.
    uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv) {
        vertices_.push_back({position, glm::normalize(normal), uv});
        return static_cast<uint32_t>(vertices_.size() - 1);
    }
    // Keeps the front face outwards whatever order the corners come in; drops slivers at the poles.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vertex &va = vertices_[a], &vb = vertices_[b], &vc = vertices_[c];
        Vec3 cross = glm::cross(vb.position - va.position, vc.position - va.position);
        // The cross product is twice the triangle's area as a length, so this drops triangles with
        // practically no area, whose direction would be meaningless.
        if (glm::length(cross) < 1e-9f) return;
        if (glm::dot(cross, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    // A flat rectangle around centre, spanning +-halfU along u and +-halfV along v, facing normal;
    // texture u runs along u and v along v.
    void quad(Vec3 centre, Vec3 normal, Vec3 u, Vec3 v, int columns = 1, int rows = 1) {
        // Numbering starts after the vertices already there, which lets several quads share one
        // maker. The 10 x 10 plane gets 11 x 11 = 121 vertices and 200 triangles.
        uint32_t first = static_cast<uint32_t>(vertices_.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                float s = float(c) / float(columns), t = float(r) / float(rows);
                vertex(centre + u * (2 * s - 1) + v * (2 * t - 1), normal, {s, t});
            }
        auto at = [&](int c, int r) { return first + static_cast<uint32_t>(r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                triangle(at(c, r), at(c + 1, r), at(c + 1, r + 1));
                triangle(at(c, r), at(c + 1, r + 1), at(c, r + 1));
            }
    }
    // Rings of equal vertex count stacked in order, joined into a band.
    void joinRings(uint32_t first, int rings, int segments) {
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // Rings hold segments + 1 vertices, since the seam is stored twice, with u 0 and u
                // 1. With 24 segments, c lies 25 places after a, directly above it.
                uint32_t a = first + static_cast<uint32_t>(r * (segments + 1) + s), b = a + 1;
                uint32_t c = a + static_cast<uint32_t>(segments + 1), d = c + 1;
                triangle(a, b, d);
                triangle(a, d, c);
            }
    }
    // Moves the buffers out, so this must be the last call on a maker.
    Mesh make() { return Mesh(std::move(vertices_), std::move(indices_)); }
    uint32_t count() const { return static_cast<uint32_t>(vertices_.size()); }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

// A unit vector in the ground plane: angle 0 is +Z and a quarter turn is +X.
Vec3 around(float angle) {
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

Mesh box() {
    MeshMaker m;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const struct {
        Vec3 n, u, v;
    } faces[] = {{x, z, y}, {-x, -z, y}, {y, x, z}, {-y, x, -z}, {z, -x, y}, {-z, x, y}};
    for (const auto& f : faces) m.quad(f.n * 0.5f, f.n, f.u * 0.5f, f.v * 0.5f);
    return m.make();
}

// Latitude rings from the south pole up; a capsule splits the sphere at the equator and pulls the halves
// apart by stretch, with the equator ring doubled to make the straight part.
Mesh roundBody(float stretch, int segments = 24, int halfRings = 8) {
    MeshMaker m;
    uint32_t first = m.count();
    int rings = 0;
    // Diameter plus straight part: stretch 0.5 gives 2, so v runs from 0 at y -1 to 1 at y +1.
    float height = 1.0f + 2.0f * stretch;
    auto ring = [&](float latitude, float offset) {
        for (int s = 0; s <= segments; ++s) {
            float longitude = 2 * kPi * float(s) / float(segments);
            Vec3 n = around(longitude) * std::cos(latitude) + Vec3(0, std::sin(latitude), 0);
            Vec3 p = n * 0.5f + Vec3(0, offset, 0);
            m.vertex(p, n, {float(s) / float(segments), (p.y + height / 2) / height});
        }
        ++rings;
    };
    for (int r = 0; r <= 2 * halfRings; ++r) {
        float latitude = kPi * (float(r) / float(2 * halfRings) - 0.5f);
        // The lower equator ring comes first and the upper one follows below, so joinRings() spans
        // the straight side between them. A sphere skips this, as both rings would coincide: it
        // has 17 rings, a capsule 18.
        if (r == halfRings && stretch > 0) ring(latitude, -stretch);
        ring(latitude, r < halfRings ? -stretch : stretch);
    }
    m.joinRings(first, rings, segments);
    return m.make();
}

Mesh cylinder(int segments = 24) {
    MeshMaker m;
    uint32_t side = m.count();
    for (float y : {-1.0f, 1.0f})
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            m.vertex(around(a) * 0.5f + Vec3(0, y, 0), around(a), {float(s) / float(segments), (y + 1) / 2});
        }
    m.joinRings(side, 2, segments);
    // The caps get vertices of their own, since the side's normals point outwards and not along Y.
    // They come after both side rings, which joinRings() needs to be contiguous.
    for (float y : {-1.0f, 1.0f}) {
        Vec3 n(0, y, 0);
        uint32_t centre = m.vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * float(s) / float(segments), a1 = 2 * kPi * float(s + 1) / float(segments);
            Vec3 p0 = around(a0) * 0.5f, p1 = around(a1) * 0.5f;
            // The rim's x and z lie within 0.5 of the axis, so this cuts a round disc out of the
            // texture with its middle at 0.5, 0.5.
            uint32_t i0 = m.vertex(p0 + n, n, {0.5f + p0.x, 0.5f + p0.z});
            uint32_t i1 = m.vertex(p1 + n, n, {0.5f + p1.x, 0.5f + p1.z});
            m.triangle(centre, i0, i1);
        }
    }
    return m.make();
}

Mesh plane() {
    MeshMaker m;
    m.quad({0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5}, 10, 10);
    return m.make();
}

Mesh quad() {
    MeshMaker m;
    m.quad({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return m.make();
}

}  // namespace

const Mesh& primitiveMesh(PrimitiveType type) {
    // The order must follow PrimitiveType, whose value is the index. The table is built on the
    // first call, and the references handed out stay valid from then on.
    static const Mesh meshes[] = {box(), roundBody(0.0f), roundBody(0.5f), cylinder(), plane(), quad()};
    return meshes[static_cast<int>(type)];
}

}  // namespace vb
