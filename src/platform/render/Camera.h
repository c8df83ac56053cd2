#pragma once
// A view of the scene. The camera on the entity tagged "MainCamera" is the main one; a camera with a
// target texture name draws into that texture (a scope, the minimap) instead of the screen.
//
// Screen points are in pixels with the origin at the bottom-left corner, the way input reports them;
// their z is the distance in front of the camera.
#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/LiveList.h"
#include "platform/ui/ScreenProjector.h"

namespace vb {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component, public Listed, public ScreenProjector {
public:
    static void describe(TypeInfo<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Distance fog in the background colour, from fogStart (metres) to the far plane; perspective only.
    bool fog = true;
    float fogStart = 250.0f;
    float depth = 0.0f;    // cameras draw in rising depth order
    int cullingMask = -1;  // layers it sees
    std::string targetTexture;
    int targetWidth = 512;
    int targetHeight = 512;

    // First enabled camera on an active entity tagged "MainCamera"; with none, the topmost camera drawing
    // to the screen.
    static Camera* main();

    bool rendersToTexture() const { return !targetTexture.empty(); }
    Vec2 pixelSize() const;  // the target texture's size or the screen's
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    bool sees(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(cullingMask) >> layer & 1u); }

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;  // x and y in 0..1 across the view
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    ScreenRay screenPointToRay(const Vec2& screen) const;
    ScreenRay viewportPointToRay(const Vec2& viewport) const;

    // For canvases drawn through this camera; screenSize is the user interface's screen.
    ScreenRay screenPointToRay(Vec2 screen, Vec2 screenSize) const override;
    Vec2 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const override;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace vb
