#pragma once
// Building blocks of the generated scene and template files: entities, shapes, colliders, markers.
#include <string>

#include "city/CityLanes.h"

namespace city {

inline Json vec(float x, float y, float z) {
    return xyz(x, y, z);
}

inline Json material(const char* color, const char* texture = nullptr, float su = 1.0f, float sv = 1.0f) {
    Json m;
    m["color"] = color;
    if (texture) {
        m["mainTexture"] = texture;
        if (su != 1.0f || sv != 1.0f) m["mainTextureScale"] = Json::array({cm(su), cm(sv)});
    }
    return m;
}

// The city's pieces stand still, so they are drawn from the renderer's static batches; what moves or
// changes its look (lamps, props that break) is marked otherwise where it is made.
inline Json renderer(const char* mesh, Json mat) {
    return {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", std::move(mat)}, {"isStatic", true}};
}

inline void notStatic(Json& entity) {
    entity["components"][0].erase("isStatic");
}

inline Json box(float cx, float cy, float cz, float sx, float sy, float sz) {
    return {{"type", "BoxCollider"}, {"center", vec(cx, cy, cz)}, {"size", vec(sx, sy, sz)}};
}

inline Json navSource(int area, bool obstacle = false, bool unitBox = false) {
    Json n{{"type", "NavMeshSource"}};
    if (obstacle) n["mode"] = "Obstacle";
    if (area) n["area"] = area;
    if (unitBox) n["size"] = vec(1, 1, 1);
    return n;
}

// Collects one template file's entities.
struct Doc {
    Json entities = Json::array();

    Json& add(const std::string& id, const std::string& name, const std::string& parent = "") {
        Json e;
        e["id"] = id;
        e["name"] = name;
        if (!parent.empty()) e["parent"] = "#" + parent;
        entities.push_back(e);
        return entities.back();
    }
    // A visible box or other primitive, placed by its centre and size.
    Json& shape(const std::string& id, const std::string& name, const std::string& parent, const char* mesh,
                float x, float y, float z, float sx, float sy, float sz, Json mat, float yaw = 0.0f) {
        Json& e = add(id, name, parent);
        e["position"] = vec(x, y, z);
        if (yaw != 0.0f) e["rotation"] = vec(0, yaw, 0);
        e["scale"] = vec(sx, sy, sz);
        e["components"] = Json::array({renderer(mesh, std::move(mat))});
        return e;
    }
    Json file() const { return {{"entities", entities}}; }
};

}  // namespace city
