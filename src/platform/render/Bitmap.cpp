/*
 * Reads encoded images into four-channel pixels and writes them back as PNG. The stb calls work
 * with the top row first, so both directions pass through flipRows: decode flips after reading,
 * and writePng flips a copy before writing. load reads the whole file, hands its bytes to decode
 * and puts the file name in front of any reason that comes back. Failures return false and fill
 * the error text.
 */
#include "platform/render/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace vb {

uint32_t Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes per pixel: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Bitmap::flipRows() {
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> scratch(row);
    // Stops at half the height: of 5 rows, 0 swaps with 4 and 1 with 3, and the middle row stays.
    // Going further would swap the rows back.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &pixels[static_cast<size_t>(y) * row];
        uint8_t* bottom = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(scratch.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, scratch.data(), row);
    }
}

bool Bitmap::decode(const uint8_t* bytes, size_t size, Bitmap& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which the w * h * 4 size below
    // relies on.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return false;
    }
    out.width = w;
    out.height = h;
    // The pixels are copied, so stb's own buffer can be freed straight after.
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    out.flipRows();  // files store the top row first
    return true;
}

bool Bitmap::load(const std::filesystem::path& file, Bitmap& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!decode(bytes.data(), bytes.size(), out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

bool Bitmap::writePng(const std::filesystem::path& file, std::string& error) const {
    if (empty()) {
        error = file.string() + ": nothing to write";
        return false;
    }
    Bitmap topFirst = *this;
    topFirst.flipRows();
    if (!stbi_write_png(file.string().c_str(), width, height, 4, topFirst.pixels.data(), width * 4)) {
        error = file.string() + ": cannot write the PNG";
        return false;
    }
    return true;
}

}  // namespace vb
