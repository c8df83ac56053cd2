#pragma once
// What the bot sees of the game, as a player sees it: the texts on the screen, the buttons a tap would
// reach, and the markers on the minimap with where they lie from the way the camera looks. It only
// reads; nothing here changes the world.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/minimap/MinimapMarker.h"

namespace vb {

class Engine;

struct SeenButton {
    std::string label;  // its text, or its entity's name for a button without one
    Vec2 centre;        // screen pixels, origin bottom-left
};

struct SeenMarker {
    MinimapIcon icon;
    Color color;
    float bearing;  // degrees to the right of where the camera looks
    float metres;   // how far from the middle of the map
};

struct Observation {
    Vec2 screen{0.0f};
    std::vector<std::string> texts;   // drawing order
    std::vector<SeenButton> buttons;  // interactable and topmost at their centre
    bool minimapShown = false;
    std::vector<SeenMarker> markers;

    bool shows(std::string_view text) const;
    const SeenButton* button(std::string_view label) const;
    // The nearest marker with that icon, if one is on the map.
    std::optional<SeenMarker> marker(MinimapIcon icon) const;

    static Observation look(Engine& engine);
};

}  // namespace vb
