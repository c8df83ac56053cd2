#pragma once
// Puts its entity on the minimap: an icon in a colour, shown while the component is live and not hidden.
// Game code hides a call point's marker once the call is taken and switches off a dead enemy's.
#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/LiveList.h"

namespace vb {

enum class MinimapIcon { Circle, Square, Diamond, Triangle };

class MinimapMarker : public Component, public Listed {
public:
    static void describe(TypeInfo<MinimapMarker>& t);

    MinimapIcon icon = MinimapIcon::Circle;
    Color color{1.0f, 0.85f, 0.2f, 1.0f};
    float size = 14.0f;  // across, in the minimap's canvas units
    bool hidden = false;
    bool keepInView = false;  // out of range, it waits at the rim in its direction (mission targets)

    void hide() { hidden = true; }
    void show() { hidden = false; }
    bool shown() const { return isActiveAndEnabled() && !hidden; }

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace vb
