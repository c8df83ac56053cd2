#pragma once
// An RGBA picture in memory, bottom row first (the way textures are sampled), with PNG in and out.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vb {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA, rows from the bottom up

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const;  // 0xRRGGBBAA, y from the bottom
    void flipRows();

    // PNG, JPEG and the other formats stb_image reads; error names the file and the reason.
    static bool load(const std::filesystem::path& file, Bitmap& out, std::string& error);
    static bool decode(const uint8_t* bytes, size_t size, Bitmap& out, std::string& error);
    bool writePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace vb
