#pragma once
// The shooter's head-up display: a crosshair (one per weapon kind, picked by id) that sits at the
// screen centre or on the world point the gun will hit, tinted by whether the aim is clear, and the
// scope: a camera drawn into a texture that a full-screen image shows, with its overlay ring when the
// weapon wants one. The crosshairs and the scope are child widgets the scene names.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"

namespace vb {

class AimCanvas : public Component {
public:
    static void describe(TypeInfo<AimCanvas>& t);

    Ref<Entity> aimRoot;                  // shown while aiming
    std::vector<Ref<Entity>> crosshairs;  // by crosshair id; each a widget with an Image
    Ref<Entity> scopeView;                // the full-screen image of the scope camera
    Ref<Entity> scopeOverlay;             // the ring and reticle over it
    Ref<Camera> scopeCamera;
    Color validColor = Color::white();
    Color invalidColor{1.0f, 0.25f, 0.2f, 0.8f};

    void SetActiveAim(bool value);
    bool isAimActive() const { return aimActive_; }
    void SetActiveScopeCamera(bool value, bool useUI = false);
    bool isScopeCameraActive() const { return scopeActive_; }
    Camera* scopeCam() const { return scopeCamera.get(); }

    void SetAimCanvasID(int id);
    int aimCanvasID() const { return current_; }
    void SetAimToCenter(bool valid);
    // Puts the crosshair where the point shows on the main camera; the centre when it is behind it.
    void SetWordPositionAim(const Vec3& world, bool valid = true);
    void UpdateScopeCamera(const Vec3& position, const Vec3& lookPoint, float zoom);

    Vec2 crosshairPosition() const { return position_; }  // canvas units from the centre
    bool crosshairValid() const { return valid_; }

    void onCreate() override;

private:
    Entity* crosshair() const;
    void place(Vec2 canvasPoint, bool valid);

    bool aimActive_ = false, scopeActive_ = false, valid_ = false;
    int current_ = 0;
    Vec2 position_{0.0f};
};

}  // namespace vb
