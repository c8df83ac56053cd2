#pragma once
// A light: the sun (directional, shining along the entity's forward) or a point light with a range
// (lamps, the muzzle flash). The brightest directional light and the point lights nearest the camera
// light the scene.
#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/LiveList.h"

namespace vb {

enum class LightType { Directional, Point };

class Light : public Component, public Listed {
public:
    static void describe(TypeInfo<Light>& t);

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace vb
