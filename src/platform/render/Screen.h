#pragma once
// The size of the game's view in pixels: the window's drawable area, or 1280 x 720 when there is none.
namespace vb {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static int width();
    static int height();
    static bool fullScreen();
};

}  // namespace vb
