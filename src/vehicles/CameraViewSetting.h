#pragma once
// How the chase camera frames a vehicle while it is driven: its fixed viewpoints and the distance,
// height and downward angle of the view from behind.
#include <vector>

#include "platform/core/Ref.h"

namespace vb {
class Entity;
template <class T>
class RecordInfo;
}  // namespace vb

struct CameraViewSetting {
    static void describe(vb::RecordInfo<CameraViewSetting>& r);

    std::vector<vb::Ref<vb::Entity>> cameraViews;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
};
