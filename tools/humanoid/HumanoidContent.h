#pragma once
// Everything the humanoid generator writes, as (path under assets/, contents). The same call makes
// the files and the check that the committed ones are current.
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace humanoid {

struct TextFile {
    std::string path;
    std::string text;
};
struct ImageFile {
    std::string path;
    vb::Bitmap image;
};

std::vector<TextFile> textFiles();
std::vector<ImageFile> imageFiles();

}  // namespace humanoid
