#pragma once
// A stand-in city for render tests and benchmarks: square blocks of 80 m between 20 m streets, each with
// a pavement slab, eight buildings of varied size, street lamps and trees, all static and drawn with a
// handful of meshes and two looks of surface. Block (0, 0) has its corner at the origin.
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace vb::synthetic {

constexpr float kBlock = 80.0f, kStreet = 20.0f, kPitch = kBlock + kStreet;

struct CityCounts {
    int renderers = 0;
    int buildings = 0;
};

inline MeshRenderer& cityPiece(Engine& engine, PrimitiveType mesh, Vec3 at, Vec3 scale, Color color,
                               const Asset<Texture>& texture = {}) {
    Entity& e = engine.createEntity("CityPiece");
    e.transform().position(at);
    e.transform().localScale(scale);
    e.setActive(false);  // a static renderer takes its look when it goes live
    auto& r = e.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.isStatic(true);
    r.material.color = color;
    r.material.mainTexture = texture;
    e.setActive(true);
    return r;
}

inline CityCounts buildCity(Engine& engine, int blocksPerSide) {
    CityCounts n;
    Asset<Texture> facade = engine.assets().load<Texture>("textures/checker.png");
    auto piece = [&](PrimitiveType mesh, Vec3 at, Vec3 scale, Color color, const Asset<Texture>& t = {}) {
        cityPiece(engine, mesh, at, scale, color, t);
        ++n.renderers;
    };
    for (int bx = 0; bx < blocksPerSide; ++bx)
        for (int bz = 0; bz < blocksPerSide; ++bz) {
            Vec3 corner(float(bx) * kPitch, 0.0f, float(bz) * kPitch);
            Vec3 middle = corner + Vec3(kBlock / 2, 0, kBlock / 2);
            piece(PrimitiveType::Box, middle + Vec3(0, 0.075f, 0), {kBlock, 0.15f, kBlock},
                  {0.6f, 0.6f, 0.6f, 1});
            piece(PrimitiveType::Plane, middle + Vec3(kPitch / 2, 0, 0), {kStreet / 10, 1, kPitch / 10},
                  {0.2f, 0.2f, 0.22f, 1});
            for (int i = 0; i < 8; ++i) {
                int seed = (bx * 31 + bz * 17 + i * 7) % 13;
                float height = 9.0f + float(seed) * 8.0f;
                float width = 14.0f + float(seed % 4) * 3.0f;
                Vec3 at = corner + Vec3(12.0f + float(i % 4) * 19.0f, height / 2, i < 4 ? 14.0f : 62.0f);
                Color wall{0.45f + 0.05f * float(seed % 6), 0.42f, 0.4f + 0.04f * float(seed % 3), 1};
                piece(PrimitiveType::Box, at, {width, height, 16.0f}, wall,
                      seed % 2 ? facade : Asset<Texture>{});
                ++n.buildings;
            }
            for (int i = 0; i < 4; ++i) {
                Vec3 kerb = corner + Vec3(float(i) * 26.0f + 2.0f, 0, -1.5f);
                piece(PrimitiveType::Cylinder, kerb + Vec3(0, 3, 0), {0.2f, 3, 0.2f}, {0.3f, 0.3f, 0.3f, 1});
                piece(PrimitiveType::Sphere, kerb + Vec3(13, 3, 0), {3, 3, 3}, {0.2f, 0.5f, 0.2f, 1});
            }
        }
    return n;
}

}  // namespace vb::synthetic
