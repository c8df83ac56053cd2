#include "HumanoidContent.h"

#include <cstdint>

#include "Animators.h"
#include "Body.h"

namespace humanoid {

std::vector<TextFile> textFiles() {
    std::vector<TextFile> out;
    for (const AnimatorFile& a : animators()) out.push_back({"animators/" + a.file, jsonText(a.asset)});
    for (const Look& look : looks())
        out.push_back({"templates/characters/" + look.file, jsonText(lookTemplate(look))});
    return out;
}

namespace {

struct Rgb {
    uint8_t r, g, b;
};

Rgb hex(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// A small shirt print: a base colour and a second colour wherever the pattern says so.
template <typename Pattern>
vb::Bitmap shirt(uint32_t base, uint32_t print, Pattern&& onPrint) {
    constexpr int kSize = 32;
    vb::Bitmap b;
    b.width = b.height = kSize;
    b.pixels.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgb c = hex(onPrint(x, y) ? print : base);
            uint8_t* p = &b.pixels[(y * kSize + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return b;
}

}  // namespace

std::vector<ImageFile> imageFiles() {
    return {
        // Rex: a red jersey with a white band across the chest.
        {"textures/characters/rex_shirt.png",
         shirt(0xC8453A, 0xF2EEE6, [](int, int y) { return y >= 18 && y < 23; })},
        // Nova: blue with thin light diagonal stripes.
        {"textures/characters/nova_shirt.png",
         shirt(0x2E6FD8, 0x9CC4FF, [](int x, int y) { return (x + y) % 8 < 2; })},
        // Kade: green field jacket with darker patches.
        {"textures/characters/kade_shirt.png", shirt(0x3BAA4B, 0x24703A,
                                                     [](int x, int y) {
                                                         int u = x / 4, v = y / 4;
                                                         return ((u * 7 + v * 3) % 5) < 2;
                                                     })},
    };
}

}  // namespace humanoid
