/*
 * Builds one snapshot of what the screen and the world around the player show. look fetches the
 * UI's draw list once, and each helper fills its own part of the same Observation. seeView has to
 * run before the minimap, vehicle and enemy steps, because their bearings are measured from the
 * heading and places it stores. The query methods afterwards read the snapshot alone and ask
 * nothing more of the engine.
 */
#include "autoplay/Observation.h"

#include <algorithm>
#include <cmath>

#include "platform/character/Health.h"
#include "platform/core/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/traffic/VehicleChaseCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace vb {

namespace {

constexpr float kVisible = 0.05f;  // alpha below which a player does not see a graphic

// Takes corners 0 and 2 as opposite, so their midpoint is the middle even of a turned rectangle.
Vec2 centreOf(const std::array<Vec2, 4>& corners) {
    return (corners[0] + corners[2]) * 0.5f;
}

// An entity counts as within itself; a null e gives false.
bool isWithin(const Entity* e, const Entity& ancestor) {
    for (; e; e = e->parent())
        if (e == &ancestor) return true;
    return false;
}

// The label a player reads on a button: the first visible text drawn inside it.
std::string labelOf(const Button& button, const std::vector<UiDrawItem>& items) {
    for (const UiDrawItem& item : items)
        if (auto* text = dynamic_cast<const Text*>(item.graphic);
            text && item.color.a >= kVisible && isWithin(&text->entity(), button.entity()))
            return text->text;
    return button.entity().name();
}

void seeButtons(const UiSystem& ui, const std::vector<UiDrawItem>& items, Observation& o) {
    for (const UiDrawItem& item : items) {
        // Looks on the drawn graphic's own entity, so a button whose graphics all sit on its
        // children is not listed.
        auto* button = item.graphic->entity().getComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->isInteractable() || item.color.a < kVisible)
            continue;
        Vec2 centre = centreOf(item.corners);
        // The UI's own raycast decides whether a tap would arrive: the hit must be the button's
        // entity or something beneath it in the tree, such as its label. A button covered by
        // another panel drops out here.
        auto hit = ui.raycast(centre);
        if (!hit || !hit->graphic.get() || !isWithin(&hit->graphic.get()->entity(), button->entity()))
            continue;
        o.buttons.push_back({labelOf(*button, items), centre});
    }
}

constexpr float kSightMetres = 80.0f;
constexpr float kSightHalfAngle = 55.0f;  // degrees either side of the view, about a wide screen's

// Height is ignored: (1, 0, 0) gives 90 degrees and (0, 0, -1) gives 180.
float headingOf(const Vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

// The view on the screen: a vehicle's chase camera while one follows the player's vehicle, else the main
// camera.
void seeView(Engine& engine, Observation& o) {
    const Transform* view = nullptr;
    // If several chase cameras are active, the last one found supplies the view.
    for (auto* chase : engine.findAll<VehicleChaseCamera>())
        if (chase->isActiveAndEnabled()) {
            o.driving = true;
            view = &chase->transform();
        }
    if (Camera* camera = Camera::main(); !view && camera) view = &camera->transform();
    // With no camera at all, eye, self and heading stay at zero, and the later steps measure from
    // there.
    if (!view) return;
    o.eye = view->position();
    o.viewHeading = headingOf(view->forward());
    Entity* player = engine.findWithTag("Player");
    o.self = player ? player->transform().position() : o.eye;
}

void seeMinimap(Engine& engine, const std::vector<UiDrawItem>& items, Observation& o) {
    const Minimap* map = nullptr;
    for (const UiDrawItem& item : items)
        if (auto* m = dynamic_cast<const Minimap*>(item.graphic); m && item.color.a >= kVisible) map = m;
    if (!map) return;
    o.minimapShown = true;
    // A borrowed pointer: the snapshot does not keep the plan alive, so it must not be used after
    // the plan is gone.
    o.plan = map->map.get();
    for (MinimapMarker* marker : engine.findAll<MinimapMarker>()) {
        if (!map->markerPlace(*marker)) continue;
        // Where the marker sits on the map, also when it waits at the rim for being far away.
        Vec2 at = map->worldToMap(marker->transform().position());
        float onMap = glm::degrees(std::atan2(at.x, at.y));  // from the map's up, which may not be the view's
        // The map's heading plus the angle on the map is a world heading, from which the view's
        // heading is taken. With the map's up at 90, the marker 30 to the right of it and the view
        // at 100, the bearing is 20. The length of the map place is in map radii, so radius turns
        // it into metres.
        o.markers.push_back({marker->icon, marker->color,
                             math::deltaAngle(o.viewHeading, map->heading() + onMap),
                             glm::length(at) * map->radius});
    }
}

// Only direct children are looked at, and the first with the tag is taken.
Entity* doorOf(Entity& vehicle) {
    for (Entity* child : vehicle.children())
        if (child->compareTag("HandleTrigger")) return child;
    return nullptr;
}

void seeVehicles(Engine& engine, Observation& o) {
    float heading = o.viewHeading;
    auto bearingOf = [&](const Vec3& at) { return math::deltaAngle(heading, headingOf(at - o.self)); };
    auto metresTo = [&](const Vec3& at) { return std::hypot(at.x - o.self.x, at.z - o.self.z); };
    for (Entity* vehicle : engine.findAllWithTag("Vehicle")) {
        Vec3 centre = vehicle->transform().position();
        Vec3 fromEye = centre - o.eye;
        // What is in sight is judged from the eye, while the stored bearings and distances start
        // from the player's character; the two can stand well apart.
        if (std::hypot(fromEye.x, fromEye.z) > kSightMetres ||
            std::abs(math::deltaAngle(heading, headingOf(fromEye))) > kSightHalfAngle)
            continue;
        // Without a handle, door and side both stay at the vehicle's centre.
        Vec3 door = centre, side = centre;
        if (Entity* handle = doorOf(*vehicle)) {
            door = handle->transform().position();
            Vec3 out = door - centre;
            out.y = 0.0f;
            // Goes 1.2 m further out on the level line from centre to door: a door 1 m out gives a
            // side point 2.2 m out. When the door is within 0.1 m of the centre there is no usable
            // direction, so side stays at the door and a near-zero vector is never normalised.
            side = door + (glm::length(out) > 0.1f ? glm::normalize(out) * 1.2f : Vec3(0.0f));
        }
        o.vehicles.push_back({bearingOf(centre), metresTo(centre), bearingOf(door), metresTo(door),
                              bearingOf(side), metresTo(side)});
    }
    std::sort(o.vehicles.begin(), o.vehicles.end(),
              [](const SeenVehicle& a, const SeenVehicle& b) { return a.metres < b.metres; });
}

// Still on his feet: not dead, and his body still in the way; a fallen enemy's body no longer is.
bool standing(Entity& enemy) {
    // An enemy without Health is taken as alive, and one without a Collider as still standing.
    if (auto* health = enemy.getComponent<Health>(); health && health->isDead()) return false;
    auto* body = enemy.getComponent<Collider>();
    return !body || body->isActiveAndEnabled();
}

// Enemies on the screen: in front of the camera and within its view, still standing.
void seeEnemies(Engine& engine, Observation& o) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    for (Entity* enemy : engine.findAllWithTag("Enemy")) {
        if (!enemy->activeInHierarchy() || !standing(*enemy)) continue;
        Vec3 at = enemy->transform().position() + Vec3(0.0f, 1.0f, 0.0f);  // about the chest
        Vec3 view = camera->worldToViewportPoint(at);
        // Depth is tested as well as x and y, since a point behind the camera can also project
        // into the 0 to 1 range.
        if (view.z <= 0.0f || view.x < 0.0f || view.x > 1.0f || view.y < 0.0f || view.y > 1.0f) continue;
        o.enemies.push_back({Vec2(view.x, view.y), math::deltaAngle(o.viewHeading, headingOf(at - o.self)),
                             std::hypot(at.x - o.self.x, at.z - o.self.z)});
    }
    std::sort(o.enemies.begin(), o.enemies.end(),
              [](const SeenEnemy& a, const SeenEnemy& b) { return a.metres < b.metres; });
}

}  // namespace

bool Observation::shows(std::string_view text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The result points into buttons, so it is good only while this Observation lives and that list is
// unchanged.
const SeenButton* Observation::button(std::string_view label) const {
    for (const SeenButton& b : buttons)
        if (b.label == label) return &b;
    return nullptr;
}

std::optional<SeenMarker> Observation::marker(MinimapIcon icon) const {
    std::optional<SeenMarker> nearest;
    for (const SeenMarker& m : markers)
        if (m.icon == icon && (!nearest || m.metres < nearest->metres)) nearest = m;
    return nearest;
}

// Undoes the bearing: with the view at 90, a marker at bearing 0 and 50 m lies 50 m towards +X
// from self. The distance is counted from self, which takes the map to be centred there.
Vec2 Observation::placeOf(const SeenMarker& m) const {
    float a = glm::radians(viewHeading + m.bearing);
    return Vec2(self.x, self.z) + Vec2(std::sin(a), std::cos(a)) * m.metres;
}

// A plan point's y is world z, hence the pairing with self.z.
float Observation::bearingTo(Vec2 p) const {
    return math::deltaAngle(viewHeading, glm::degrees(std::atan2(p.x - self.x, p.y - self.z)));
}

Observation Observation::look(Engine& engine) {
    Observation o;
    auto* ui = engine.system<UiSystem>();
    // Without a UI the whole snapshot stays at its defaults, vehicles and enemies included.
    if (!ui) return o;
    o.screen = ui->screenSize();
    std::vector<UiDrawItem> items = ui->drawList();
    for (const UiDrawItem& item : items)
        if (auto* text = dynamic_cast<const Text*>(item.graphic); text && item.color.a >= kVisible)
            o.texts.push_back(text->text);
    seeButtons(*ui, items, o);
    seeView(engine, o);
    seeMinimap(engine, items, o);
    seeVehicles(engine, o);
    seeEnemies(engine, o);
    return o;
}

}  // namespace vb
