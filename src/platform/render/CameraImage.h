#pragma once
// A UI rectangle that shows what a camera draws into its target texture (the minimap, a scope view).
#include <string>

#include "platform/ui/Graphic.h"

namespace vb {

class CameraImage : public Graphic {
public:
    static void describe(TypeInfo<CameraImage>& t);
    std::string targetTexture;  // the camera's targetTexture name
};

}  // namespace vb
