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
#include "platform/minimap/CityMap.h"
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

// A vehicle within the view's angle and reach. (No ray tests for what hides it: a physics query brings
// Bullet's broadphase up to date, and the bot's looking must not change how the world plays.) Bearings are
// degrees to the right of where the camera looks, seen from the player's character; distances are from him,
// along the ground.
struct SeenVehicle {
    float bearing;
    float metres;
    float doorBearing;  // where to stand to get in: by its door
    float doorMetres;
    float sideBearing;  // a step further out from the door, to come at it from the side
    float sideMetres;
};

// A living enemy the camera shows: where on the view it stands, and where from the player's character.
struct SeenEnemy {
    Vec2 onView;    // 0..1 across the view, origin bottom-left
    float bearing;  // degrees to the right of where the camera looks
    float metres;   // along the ground
};

struct Observation {
    Vec2 screen{0.0f};
    std::vector<std::string> texts;   // drawing order
    std::vector<SeenButton> buttons;  // interactable and topmost at their centre
    bool minimapShown = false;
    const CityMap* plan = nullptr;  // the city's ground plan the minimap draws
    std::vector<SeenMarker> markers;
    std::vector<SeenEnemy> enemies;     // nearest first
    bool driving = false;               // the view is a vehicle's chase camera
    Vec3 eye{0.0f};                     // where the view is from
    float viewHeading = 0.0f;           // degrees from +Z towards +X of where the view looks
    Vec3 self{0.0f};                    // the player's character, as the view shows him
    std::vector<SeenVehicle> vehicles;  // nearest first

    bool shows(std::string_view text) const;
    const SeenButton* button(std::string_view label) const;
    // The nearest marker with that icon, if one is on the map.
    std::optional<SeenMarker> marker(MinimapIcon icon) const;
    // Where on the ground plan a marker is, worked out from its bearing and distance.
    Vec2 placeOf(const SeenMarker& marker) const;
    // The bearing of a plan point from the player's character, from where the view looks.
    float bearingTo(Vec2 planPoint) const;

    static Observation look(Engine& engine);
};

}  // namespace vb
