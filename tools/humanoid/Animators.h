#pragma once
// The animator assets of the cast, built from the clip library.
#include <string>
#include <vector>

#include "JsonText.h"

namespace humanoid {

struct AnimatorFile {
    std::string file;  // under animators/
    Json asset;
};

std::vector<AnimatorFile> animators();

}  // namespace humanoid
