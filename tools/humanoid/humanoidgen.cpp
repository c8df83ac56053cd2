// humanoidgen: writes the segmented humanoid looks, their animators and clips, and the body textures.
//
//   humanoidgen assets
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "HumanoidContent.h"

int main(int argc, char** argv) {
    // Wrong usage returns 2. A failed write further down returns 1 at once, and files written
    // before it stay in place.
    if (argc != 2) {
        std::fprintf(stderr, "usage: humanoidgen ASSETS_FOLDER\n");
        return 2;
    }
    std::filesystem::path assets = argv[1];
    for (const humanoid::TextFile& f : humanoid::textFiles()) {
        std::filesystem::create_directories((assets / f.path).parent_path());
        // Binary mode keeps "\n" from becoming "\r\n" on Windows, so the output bytes do not
        // depend on the platform.
        std::ofstream out(assets / f.path, std::ios::binary);
        out << f.text;
        // One check covers both steps, since writing to a stream that failed to open leaves it
        // failed.
        if (!out) {
            std::fprintf(stderr, "humanoidgen: cannot write %s\n", (assets / f.path).string().c_str());
            return 1;
        }
    }
    for (const humanoid::ImageFile& f : humanoid::imageFiles()) {
        std::filesystem::create_directories((assets / f.path).parent_path());
        std::string error;
        if (!f.image.writePng(assets / f.path, error)) {
            std::fprintf(stderr, "humanoidgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
