#pragma once
// The live minimap markers, kept so a minimap draws them without searching the scene.
#include "platform/core/Engine.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/render/LiveList.h"

namespace vb {

class Registry;

class MinimapSystem : public System {
public:
    using System::System;
    LiveList<MinimapMarker> markers;
};

void registerMinimapTypes(Registry& registry);

}  // namespace vb
