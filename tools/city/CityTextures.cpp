/*
 * Paints the city's five pictures pixel by pixel in memory and encodes a picture as PNG bytes.
 * Each painter fills a Canvas with a base colour, roughens it with grain, then draws markings or
 * windows over it, so these keep flat colours. The random numbers come from an Rng with a fixed
 * seed per picture and are drawn in a fixed order; adding, removing or moving a draw changes the
 * pixels after it. addTextures files the results under their asset paths, and pngBytes encodes one
 * when asked.
 */
#include "city/CityTextures.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace city {

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels lie row by row, four bytes each. The constructor paints the whole area through rect,
// which also sets every alpha to 255; grain then leaves alpha alone.
struct Canvas {
    Image image;
    Canvas(int w, int h, Rgb fill) {
        image.width = w;
        image.height = h;
        image.rgba.resize(size_t(w * h * 4));
        rect(0, 0, w, h, fill);
    }
    // Clips to the picture and clamps each channel, so callers may pass rectangles that overhang
    // and colours such as wall minus 50 that fall below zero.
    void put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        unsigned char* p = &image.rgba[size_t((y * image.width + x) * 4)];
        p[0] = (unsigned char)std::clamp(c.r, 0, 255);
        p[1] = (unsigned char)std::clamp(c.g, 0, 255);
        p[2] = (unsigned char)std::clamp(c.b, 0, 255);
        p[3] = 255;
    }
    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void grain(Rng& rng, int amount) {
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            // One offset for all three channels keeps the grain a change of brightness, not of
            // hue.
            int d = rng.range(-amount, amount + 1);
            for (int k = 0; k < 3; ++k)
                image.rgba[i + size_t(k)] = (unsigned char)std::clamp(image.rgba[i + size_t(k)] + d, 0, 255);
        }
    }
};

// Windows dark or lit at random, so repeated bays do not read as one pattern.
Rgb glass(Rng& rng, Rgb base) {
    if (rng.chance(0.18f)) return {235, 215, 150};
    int d = rng.range(-18, 19);
    return {base.r + d, base.g + d, base.b + d};
}

Image facade(uint64_t seed, int windowW, int windowH, int mullion, Rgb wall, Rgb glassBase) {
    Rng rng(seed);
    Canvas c(256, 256, wall);
    c.grain(rng, 6);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // Centres the window in its 64 pixel cell: a width of 44 leaves 10 on either side, and
            // the darker frame takes 2 of those.
            int x0 = col * 64 + (64 - windowW) / 2, y0 = row * 64 + (64 - windowH) / 2;
            c.rect(x0 - 2, y0 - 2, x0 + windowW + 2, y0 + windowH + 2,
                   {wall.r - 50, wall.g - 50, wall.b - 50});
            c.rect(x0, y0, x0 + windowW, y0 + windowH, glass(rng, glassBase));
            if (mullion)
                c.rect(x0 + windowW / 2 - mullion / 2, y0, x0 + windowW / 2 + (mullion + 1) / 2, y0 + windowH,
                       wall);
            c.rect(col * 64, row * 64 + 60, col * 64 + 64, row * 64 + 64,
                   {wall.r - 30, wall.g - 30, wall.b - 30});  // floor band
        }
    return c.image;
}

// 14 m across (u) by 12 m along (v): edge lines, dashed lane lines, a double centre line.
Image road() {
    Rng rng(77);
    const Rgb white{226, 226, 220}, yellow{222, 180, 50};
    Canvas c(128, 128, {62, 63, 67});
    c.grain(rng, 7);
    const float pxPerM = 128.0f / 14.0f;
    auto line = [&](float atM, float widthM, int from, int to, Rgb col) {
        // Truncates to whole pixels but keeps at least one: the edge line at 0.35 m spans 2.5 to
        // 3.9 and fills column 2.
        int x0 = int((atM - widthM * 0.5f) * pxPerM),
            x1 = std::max(x0 + 1, int((atM + widthM * 0.5f) * pxPerM));
        c.rect(x0, from, x1, to, col);
    };
    line(0.35f, 0.15f, 0, 128, white);
    line(13.65f, 0.15f, 0, 128, white);
    line(6.85f, 0.12f, 0, 128, yellow);
    line(7.15f, 0.12f, 0, 128, yellow);
    line(3.5f, 0.15f, 0, 32, white);  // 3 m dash, 9 m gap
    line(10.5f, 0.15f, 0, 32, white);
    return c.image;
}

Image crossing() {
    Rng rng(78);
    Canvas c(128, 32, {62, 63, 67});
    c.grain(rng, 7);
    for (int stripe = 0; stripe < 14; ++stripe) {
        int x0 = int((float(stripe) + 0.25f) * 128.0f / 14.0f),
            x1 = int((float(stripe) + 0.75f) * 128.0f / 14.0f);
        c.rect(x0, 2, x1, 30, {230, 230, 224});
    }
    return c.image;
}

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

void addTextures(std::map<std::string, Image>& images) {
    images["city/facade0.png"] = facade(11, 44, 34, 2, {225, 225, 225}, {70, 92, 118});   // offices
    images["city/facade1.png"] = facade(12, 58, 52, 3, {200, 205, 210}, {64, 104, 140});  // glass tower
    images["city/facade2.png"] = facade(13, 22, 34, 0, {215, 200, 190}, {58, 66, 80});    // flats
    images["city/road.png"] = road();
    images["city/crossing.png"] = crossing();
}

std::string pngBytes(const Image& image) {
    std::string out;
    // The encoder hands its output to append, which adds to the string, so it may arrive in
    // several pieces.
    stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

}  // namespace city
