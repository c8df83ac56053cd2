/*
 * Binds the four fields of the framing record to the names under which RecordInfo knows them.
 */
#include "vehicles/CameraViewSetting.h"
#include "platform/core/TypeInfo.h"

void CameraViewSetting::describe(vb::RecordInfo<CameraViewSetting>& r) {
    r.field("cameraViews", &CameraViewSetting::cameraViews)
        .field("distance", &CameraViewSetting::distance)
        .field("height", &CameraViewSetting::height)
        .field("Angle", &CameraViewSetting::Angle);
}
