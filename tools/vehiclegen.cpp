// vehiclegen: builds the street vehicles as template files: low-poly bodies from boxes and cylinders,
// wheels as their own entities (the raycast vehicle spins and steers them), head and tail lights,
// a door and boarding points where the driver gets in, and the driving settings of each kind.
//
// With the city's lane graph it also writes the street traffic of the open world: cars driving on
// the lanes and cars parked along the kerbs around where play starts.
//
//   vehiclegen assets          writes assets/templates/vehicles/
//   vehiclegen --check assets  exits 1, naming the file, if any differs
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// The floats are stored as doubles, so 0.5f prints as 0.5 while 0.35f prints as
// 0.3499999940395355. Changing a literal from float to double changes the written text, and
// --check then reports the file.
json vec(float x, float y, float z) {
    return json::array({x, y, z});
}

// Collects the entities of one template as a flat array; the hierarchy lives in the "parent"
// strings, which hold "#" plus the parent's id. Ids therefore have to stay distinct within a
// template. Parts are hung on entities made directly by add, which carry no scale, so no part has
// a scaled parent.
struct Builder {
    json entities = json::array();
    json& add(const std::string& id, const std::string& name, const std::string& parent, json position) {
        // The JSON type keeps keys in the order they are first set, and --check compares whole
        // files as text. Reordering these assignments changes each generated template.
        json e;
        e["id"] = id;
        e["name"] = name;
        if (!parent.empty()) e["parent"] = "#" + parent;
        e["position"] = std::move(position);
        e["components"] = json::array();
        // push_back stores a copy, so the caller gets a reference to the stored entity and not to
        // e. That reference lasts until the next add, shape or sound call, which may move the
        // array's storage; finish editing an entity before adding another.
        entities.push_back(e);
        return entities.back();
    }
    // A coloured box or cylinder as a child, sized by its scale.
    void shape(const std::string& id, const std::string& parent, json position, json scale,
               const std::string& colour, const std::string& mesh = "Box", json rotation = nullptr) {
        json& e = add(id, id, parent, std::move(position));
        e["scale"] = std::move(scale);
        // A null rotation, the default, leaves the key out of the file instead of writing a zero
        // rotation.
        if (!rotation.is_null()) e["rotation"] = std::move(rotation);
        e["components"].push_back(
            {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", colour}}}});
    }
    void sound(const std::string& id, const std::string& parent, const std::string& clip, bool loop) {
        json& e = add(id, id, parent, vec(0, 0.5f, 0));
        e["components"].push_back({{"type", "AudioSource"}, {"clip", clip}, {"loop", loop}});
    }
};

// Measurements and options from which car derives a whole vehicle. The motorbike and the tank use
// a Spec just for the root body, the driving settings and, on the tank, the lights; their shapes
// are literal numbers, so changing a size default here does not reshape them.
struct Spec {
    std::string file, name, kind = "Car", bodyColour, cabinColour = "#2A3440";
    float length = 4.4f, width = 1.8f, bodyHeight = 0.7f, cabinHeight = 0.6f, cabinLength = 2.2f;
    // cabinShift moves the cabin along z, where positive is the front. axle is the distance from
    // the vehicle's middle to each axle, so the wheelbase is twice that: 1.35 gives 2.7.
    float cabinShift = -0.2f, mass = 1300.0f, wheelRadius = 0.36f, axle = 1.35f, torque = 380.0f,
          maxSpeed = 50.0f;
    // door decides three things together: the door entity, the "#door" reference in the boarding
    // record and the door sounds in the driving model.
    bool door = true, taxiSign = false, policeBar = false, ladder = false;
};

// One wheel of the raycast vehicle. The mount sits at y -0.25 and the drawn wheel starts at -0.55,
// which is 0.3 lower and inside the 0.35 rest length. visual has to be the id given to
// addWheelVisual for the same wheel, or the reference points at nothing.
json wheelEntry(const std::string& visual, float x, float z, float radius, bool steered, bool powered) {
    return {{"position", vec(x, -0.25f, z)},
            {"radius", radius},
            {"suspensionRestLength", 0.35f},
            {"steered", steered},
            {"powered", powered},
            {"braked", true},
            {"visual", "#" + visual}};
}

// The wheel is an empty entity with tyre and hub below it. The cylinders need a fixed 90 degree
// roll to lie along the axle, and keeping that roll on the children leaves the wheel entity's own
// rotation free for spinning and steering.
void addWheelVisual(Builder& b, const std::string& id, float x, float z, float radius, float width) {
    b.add(id, id, "root", vec(x, -0.55f, z));
    // Diameter goes in x and z, and half the width in y, which gives the full width for a cylinder
    // mesh two units tall.
    b.shape(id + "Tyre", id, vec(0, 0, 0), vec(radius * 2, width * 0.5f, radius * 2), "#1C1C1C", "Cylinder",
            vec(0, 0, 90));
    // The hub goes on the outer side, just past the tyre's face: for a width of 0.26 it sits at
    // 0.135 while the tyre ends at 0.13. A wheel at x 0, as on the motorbike, gets its hub on the
    // positive side.
    b.shape(id + "Hub", id, vec(x < 0 ? -width * 0.52f : width * 0.52f, 0, 0), vec(radius, 0.02f, radius),
            "#B8B8B8", "Cylinder", vec(0, 0, 90));
}

// Places what the boarding record refers to: "door", "handle" and "seat". x is the side of the
// body, negative for the left, and the handle and seat are scaled from it. With the sedan's x of
// -0.9 the trigger is centred at -1.71 and spans -2.41 to -1.01, wholly outside the body, while
// the seat lands inside at -0.405.
void addBoarding(Builder& b, float x, float z, bool withDoor, float doorLength) {
    if (withDoor) {
        // Hinged at its front edge, so a yaw swings it open outwards.
        b.add("door", "Door", "root", vec(x, 0.15f, z + doorLength * 0.5f));
        // The panel is shifted back by half its length, so its middle returns to z while the hinge
        // stays at the front edge. For the sedan, z is 0.3375, the hinge 0.8875, and the panel
        // runs from -0.2125 to 0.8875.
        b.shape("doorPanel", "door", vec(0, 0, -doorLength * 0.5f), vec(0.06f, 0.6f, doorLength), "#3A3A3A");
    }
    json& h = b.add("handle", "HandleTrigger", "root", vec(x * 1.9f, 0.0f, z));
    h["tag"] = "HandleTrigger";
    h["components"].push_back(
        {{"type", "BoxCollider"}, {"size", vec(1.4f, 1.8f, 1.6f)}, {"isTrigger", true}});
    b.add("seat", "SitPoint", "root", vec(x * 0.45f, 0.1f, z - 0.2f));
}

// The AI driver: a seated figure the vehicle's record keeps in the seat while the traffic drives, with
// the voice he talks with when the player throws him out.
void addDriver(Builder& b, const std::string& seatParent, json seatPosition, const std::string& shirt) {
    // The figure's parts hang on one "driver" entity, so the record can refer to the whole person
    // with a single id.
    b.add("driver", "Driver", seatParent, std::move(seatPosition));
    b.shape("driverTorso", "driver", vec(0, 0.35f, 0), vec(0.4f, 0.55f, 0.25f), shirt);
    b.shape("driverHead", "driver", vec(0, 0.78f, 0.02f), vec(0.22f, 0.24f, 0.22f), "#E0B08A");
    b.shape("driverLegs", "driver", vec(0, 0.05f, 0.25f), vec(0.36f, 0.16f, 0.5f), "#2F3A4F");
    b.entities.back()["components"].push_back({{"type", "AudioSource"}, {"loop", false}});
}

json voiceLines() {
    return json::array({"audio/voices/driver/my_car.wav", "audio/voices/driver/get_off.wav",
                        "audio/voices/driver/are_you_crazy.wav", "audio/voices/driver/call_police.wav"});
}
json deathLines() {
    return json::array({"audio/voices/driver/crash_aah.wav", "audio/voices/driver/crash_ow.wav"});
}

json cameraView(float distance, float height, float angle) {
    return {{"cameraViews", json::array()}, {"distance", distance}, {"height", height}, {"Angle", angle}};
}

// The boarding record of a car, tank or helicopter.
json carRecord(bool withDoor, bool withDriver, bool removedAfterUse, json view) {
    // The "#" references are plain strings that nothing here checks. The caller must have added
    // "handle" and "seat", "door" when withDoor is set, and "driver" when withDriver is set.
    json r = {{"type", "CarComponents"}, {"handleTrigger", "#handle"}, {"sitPoint", "#seat"}};
    if (withDoor) r["door"] = "#door";
    if (withDriver) {
        r["driver"] = "#driver";
        r["dialogue"] = voiceLines();
        r["deathSoundClips"] = deathLines();
    }
    r["cameraViewSetting"] = std::move(view);
    // motorbike and streetTraffic write this key with the same spelling. The override in
    // streetTraffic has to name it exactly, so change all three together.
    r["DestroyedAfterUSe"] = removedAfterUse;
    return r;
}

// Refers to the "engine" sound entity in each case, and to "doorOpen" and "doorClose" when the
// Spec has a door; the builder of the vehicle has to add them. extraLean and turret are entity ids
// without the "#", and an empty one leaves its key out.
json drivingModel(const Spec& s, const std::string& extraLean = "", const std::string& turret = "") {
    json m = {{"type", "DrivingModel"},
              {"kind", s.kind},
              {"engine", {{"peakTorque", s.torque}}},
              {"maxSpeed", s.maxSpeed},
              {"engineSound", {{"entity", "#engine"}, {"component", "AudioSource"}}}};
    if (s.door) {
        m["openDoorSound"] = {{"entity", "#doorOpen"}, {"component", "AudioSource"}};
        m["closeDoorSound"] = {{"entity", "#doorClose"}, {"component", "AudioSource"}};
    }
    if (!extraLean.empty()) m["leanVisual"] = "#" + extraLean;
    if (!turret.empty()) m["turret"] = "#" + turret;
    return m;
}

// The root is made by hand because it has no parent and no position. Each builder stores it first,
// since they later fetch it as entities[0] to append the remaining components.
json rootEntity(const Spec& s) {
    json e = {{"id", "root"}, {"name", s.name}, {"tag", "Vehicle"}, {"layer", "Vehicle"}};
    // The order matters: motorbike and tank replace the collider through components[1]. The box
    // reaches halfway up the cabin. For the sedan it is 0.7 + 0.3 = 1.0 tall around y 0.15, so it
    // spans -0.35, the underside of the body, to 0.65.
    e["components"] = json::array({{{"type", "RigidBody"}, {"mass", s.mass}, {"angularDrag", 0.3f}},
                                   {{"type", "BoxCollider"},
                                    {"size", vec(s.width, s.bodyHeight + s.cabinHeight * 0.5f, s.length)},
                                    {"center", vec(0, 0.15f, 0)}}});
    return e;
}

void addLights(Builder& b, const Spec& s, float y) {
    // The lamps are centred on the plane at half the length. On a car body that sinks half of
    // their 0.04 depth and leaves 0.02 showing, so they do not flicker against the body's face.
    float front = s.length * 0.5f, side = s.width * 0.32f;
    for (int i = 0; i < 2; ++i) {
        float x = i ? side : -side;
        b.shape(std::string("headLight") + (i ? "R" : "L"), "root", vec(x, y, front),
                vec(0.35f, 0.14f, 0.04f), "#FFF6C8");
        b.shape(std::string("tailLight") + (i ? "R" : "L"), "root", vec(x, y, -front),
                vec(0.32f, 0.12f, 0.04f), "#D81E1E");
    }
}

// A car as the traffic drives it (with its driver, removed a while after the player leaves it) or as
// it stands parked at the kerb (empty, engine off, left where the player leaves it).
json car(const Spec& s, bool parked = false) {
    Builder b;
    // Must come before any other entity, because the root is read back as entities[0] below.
    b.entities.push_back(rootEntity(s));
    float half = s.width * 0.5f;
    b.shape("body", "root", vec(0, 0, 0), vec(s.width, s.bodyHeight, s.length), s.bodyColour);
    // Half the body plus half the cabin rests the cabin on the body: 0.35 + 0.3 = 0.65 for the
    // sedan.
    b.shape("cabin", "root", vec(0, s.bodyHeight * 0.5f + s.cabinHeight * 0.5f, s.cabinShift),
            vec(s.width * 0.9f, s.cabinHeight, s.cabinLength), s.cabinColour);
    // The roof plate overlaps the cabin slightly. The sedan's cabin ends at y 0.95 and the plate
    // spans 0.945 to 0.995, which leaves no gap between them.
    b.shape("roof", "root", vec(0, s.bodyHeight * 0.5f + s.cabinHeight + 0.02f, s.cabinShift),
            vec(s.width * 0.86f, 0.05f, s.cabinLength * 0.95f), s.bodyColour);
    addLights(b, s, 0.05f);
    // Base height for whatever is mounted on the roof, 1.05 for the sedan.
    float roofY = s.bodyHeight * 0.5f + s.cabinHeight + 0.1f;
    if (s.taxiSign)
        b.shape("taxiSign", "root", vec(0, roofY + 0.08f, s.cabinShift), vec(0.7f, 0.18f, 0.3f), "#FFD21A");
    // The siren entity exists just for this option, so the traffic driver's "#siren" reference
    // below is written under the same condition.
    if (s.policeBar) {
        b.shape("barRed", "root", vec(-0.3f, roofY, s.cabinShift), vec(0.55f, 0.14f, 0.28f), "#E0162B");
        b.shape("barBlue", "root", vec(0.3f, roofY, s.cabinShift), vec(0.55f, 0.14f, 0.28f), "#1646E0");
        b.sound("siren", "root", "audio/engine_hum.wav", true);
    }
    if (s.ladder) {
        b.shape("ladder", "root", vec(0, roofY + 0.1f, -0.6f), vec(0.6f, 0.12f, s.length * 0.8f), "#C9C9C9");
        b.shape("beacon", "root", vec(0, roofY + 0.05f, s.length * 0.32f), vec(0.5f, 0.14f, 0.25f),
                "#1646E0");
    }
    // Filled front left, front right, rear left, rear right, with ids wheelFL, wheelFR, wheelRL
    // and wheelRR. The wheels are set 0.1 in from the sides: for the sedan at x -0.8 and 0.8.
    std::vector<json> wheels;
    for (float z : {s.axle, -s.axle})
        for (float x : {-half + 0.1f, half - 0.1f}) {
            std::string id = std::string("wheel") + (z > 0 ? "F" : "R") + (x < 0 ? "L" : "R");
            addWheelVisual(b, id, x, z, s.wheelRadius, 0.26f);
            // The sign of z picks the role: the front pair steers and the rear pair is powered.
            wheels.push_back(wheelEntry(id, x, z, s.wheelRadius, z > 0, z < 0));
        }
    b.sound("engine", "root", "audio/engine_hum.wav", true);
    b.sound("doorOpen", "root", "audio/door.wav", false);
    b.sound("doorClose", "root", "audio/door.wav", false);
    addBoarding(b, -half, s.axle * 0.25f, s.door, 1.1f);
    // The position repeats the seat that addBoarding computes from the same x and z, so the driver
    // starts exactly on the sit point. Change both formulas together.
    if (!parked) addDriver(b, "root", vec(-half * 0.45f, 0.1f, s.axle * 0.25f - 0.2f), "#6A8F3C");
    // Taken after the last entity is added; an earlier reference could be left dangling when the
    // array grows.
    json& root = b.entities[0];
    // The force limit grows with the mass, 11700 for the sedan and 63000 for the fire engine, so a
    // heavier Spec needs no separate suspension setting.
    root["components"].push_back(
        {{"type", "RaycastVehicle"}, {"wheels", wheels}, {"maxSuspensionForce", s.mass * 9.0f}});
    root["components"].push_back(drivingModel(s));
    // A parked car has no driver entity, so the record must not refer to one; the same flag also
    // keeps it from being removed after use.
    root["components"].push_back(carRecord(s.door, !parked, !parked, cameraView(6.0f, 2.0f, 12.0f)));
    // Parked cars get this component as well. The status tells the two apart, and the lengths
    // follow from the Spec so they match the body and the wheels.
    json driver = {{"type", "TrafficDriver"},
                   {"status", parked ? "EmptyOff" : "AI"},
                   {"halfLength", s.length * 0.5f},
                   {"wheelbase", s.axle * 2.0f}};
    if (s.policeBar) driver["siren"] = {{"entity", "#siren"}, {"component", "AudioSource"}};
    root["components"].push_back(driver);
    return {{"entities", b.entities}};
}

// Everything the rider sees tilting hangs under "lean", while the wheels, engine sound and
// boarding trigger stay on the root. The top speed is not set here, so it is the Spec default of
// 50.
json motorbike(bool parked = false) {
    Spec s;
    s.name = "Motorbike";
    s.kind = "Motorbike";
    s.mass = 220.0f;
    s.torque = 35.0f;
    s.door = false;
    s.length = 2.0f;
    s.width = 0.5f;
    Builder b;
    json root = rootEntity(s);
    // rootEntity would size the box for a body with a cabin, 1.0 tall and centred at 0.15. The
    // bike needs a lower one around its origin, and index 1 is where rootEntity puts the collider.
    root["components"][1]["size"] = vec(0.5f, 0.7f, 2.0f);
    root["components"][1]["center"] = vec(0, 0, 0);
    b.entities.push_back(root);
    b.add("lean", "Lean", "root", vec(0, 0, 0));
    b.shape("frame", "lean", vec(0, 0.05f, 0), vec(0.3f, 0.35f, 1.3f), "#B01E1E");
    b.shape("tank", "lean", vec(0, 0.3f, 0.2f), vec(0.36f, 0.22f, 0.5f), "#D8282A");
    b.shape("saddle", "lean", vec(0, 0.3f, -0.35f), vec(0.3f, 0.1f, 0.6f), "#202020");
    b.shape("bars", "lean", vec(0, 0.55f, 0.6f), vec(0.7f, 0.05f, 0.05f), "#9A9A9A");
    b.shape("headLight", "lean", vec(0, 0.35f, 0.8f), vec(0.16f, 0.16f, 0.05f), "#FFF6C8");
    b.shape("tailLight", "lean", vec(0, 0.3f, -0.68f), vec(0.14f, 0.08f, 0.04f), "#D81E1E");
    std::vector<json> wheels;
    // One wheel on each axle at x 0: the front steers and the rear drives. The distance between
    // them, 1.5, is the wheelbase given to the traffic driver at the end.
    for (float z : {0.75f, -0.75f}) {
        std::string id = z > 0 ? "wheelF" : "wheelR";
        addWheelVisual(b, id, 0, z, 0.33f, 0.14f);
        wheels.push_back(wheelEntry(id, 0, z, 0.33f, z > 0, z < 0));
    }
    b.sound("engine", "root", "audio/engine_hum.wav", true);
    // The trigger spans x -1.5 to -0.3, so it begins just outside the left side of the collider,
    // which ends at -0.25.
    json& h = b.add("handle", "HandleTrigger", "root", vec(-0.9f, 0.0f, 0));
    h["tag"] = "HandleTrigger";
    h["components"].push_back(
        {{"type", "BoxCollider"}, {"size", vec(1.2f, 1.8f, 1.6f)}, {"isTrigger", true}});
    // The sit point belongs to "lean", so whoever is placed on it tilts with the bike.
    b.add("seat", "SitPoint", "lean", vec(0, 0.45f, -0.3f));
    if (!parked) addDriver(b, "root", vec(0, 0.45f, -0.3f), "#2B2B2B");
    json& r = b.entities[0];
    // Built here because carRecord writes the CarComponents type. streetTraffic addresses this
    // record by its type when it overrides the removal flag, so recordOf has to agree with the
    // name.
    json record = {{"type", "BikeComponents"},
                   {"handleTrigger", "#handle"},
                   {"sitPoint", "#seat"},
                   {"cameraViewSetting", cameraView(4.5f, 1.6f, 12.0f)},
                   {"DestroyedAfterUSe", !parked}};
    if (!parked) {
        record["driver"] = "#driver";
        record["dialogue"] = voiceLines();
        record["deathSoundClips"] = deathLines();
    }
    r["components"].push_back(record);
    r["components"].push_back(
        {{"type", "RaycastVehicle"}, {"wheels", wheels}, {"maxSuspensionForce", 3000.0f}});
    // "lean" is the id of the entity added above; the Spec has no door, so no door sounds are
    // referred to and none are created.
    r["components"].push_back(drivingModel(s, "lean"));
    // These literals repeat the geometry: half of the 2.0 length, and the distance between wheels
    // at 0.75 and -0.75.
    r["components"].push_back({{"type", "TrafficDriver"},
                               {"status", parked ? "EmptyOff" : "AI"},
                               {"halfLength", 1.0f},
                               {"wheelbase", 1.5f}});
    return {{"entities", b.entities}};
}

json tank() {
    Spec s;
    s.name = "Tank";
    s.kind = "Tank";
    s.mass = 9000.0f;
    s.torque = 2600.0f;
    s.maxSpeed = 14.0f;
    s.length = 6.0f;
    s.width = 3.2f;
    Builder b;
    json root = rootEntity(s);
    // Replaces the collider from rootEntity, which was sized from the car defaults for body and
    // cabin height.
    root["components"][1]["size"] = vec(3.2f, 1.2f, 6.0f);
    root["components"][1]["center"] = vec(0, 0, 0);
    b.entities.push_back(root);
    b.shape("hull", "root", vec(0, 0.1f, 0), vec(2.6f, 0.8f, 5.6f), "#4E5A34");
    b.shape("glacis", "root", vec(0, 0.35f, 2.6f), vec(2.5f, 0.3f, 0.8f), "#56633A");
    for (float x : {-1.45f, 1.45f})
        b.shape(x < 0 ? "trackL" : "trackR", "root", vec(x, -0.35f, 0), vec(0.6f, 0.75f, 6.0f), "#2A2A24");
    // An empty entity holds the turret's place, and the body, gun, hatch and seat are its
    // children. Turning it carries all of them, including a player seated inside.
    b.add("turret", "Turret", "root", vec(0, 0.75f, -0.3f));
    b.shape("turretBody", "turret", vec(0, 0, 0), vec(1.9f, 0.6f, 2.4f), "#56633A");
    // The gun tilts on a pivot at the front of the turret; the barrel and the muzzle hang under it.
    b.add("gun", "Gun", "turret", vec(0, 0.05f, 1.1f));
    // The cylinder stands along y, so a quarter turn about x lays it along the gun. With a mesh
    // two units tall it runs from the pivot to 2.4, and the muzzle at 2.5 is just clear of its
    // end.
    b.shape("barrel", "gun", vec(0, 0, 1.2f), vec(0.18f, 1.2f, 0.18f), "#3C4428", "Cylinder", vec(90, 0, 0));
    b.add("muzzle", "MissileFirePoint", "gun", vec(0, 0, 2.5f));
    std::vector<json> wheels;
    for (float x : {-1.4f, 1.4f})
        for (float z : {2.0f, 0.0f, -2.0f}) {
            // Adding 2 keeps a minus sign out of the ids: z of 2, 0 and -2 give roadWheelL4,
            // roadWheelL2 and roadWheelL0, and the same on the right.
            std::string id = std::string("roadWheel") + (x < 0 ? "L" : "R") + std::to_string(int(z + 2.0f));
            addWheelVisual(b, id, x, z, 0.45f, 0.3f);
            // All six wheels are powered and none is steered, unlike the cars.
            wheels.push_back(wheelEntry(id, x, z, 0.45f, false, true));
        }
    addLights(b, s, 0.25f);
    b.sound("engine", "root", "audio/engine_hum.wav", true);
    b.sound("doorOpen", "root", "audio/door.wav", false);
    b.sound("doorClose", "root", "audio/door.wav", false);
    // The hatch on the turret roof is the door.
    b.add("door", "Door", "turret", vec(0.4f, 0.32f, -0.4f));
    b.shape("hatch", "door", vec(0, 0, -0.3f), vec(0.6f, 0.06f, 0.6f), "#48532F");
    // On the root and not the turret, so the boarding zone stays beside the hull whichever way the
    // turret points. It spans x -3.1 to -1.7, outside the collider's edge at -1.6.
    json& h = b.add("handle", "HandleTrigger", "root", vec(-2.4f, 0.0f, 0));
    h["tag"] = "HandleTrigger";
    h["components"].push_back(
        {{"type", "BoxCollider"}, {"size", vec(1.4f, 2.0f, 2.0f)}, {"isTrigger", true}});
    b.add("seat", "SitPoint", "turret", vec(0, 0.1f, 0));
    json& r = b.entities[0];
    r["components"].push_back({{"type", "RaycastVehicle"},
                               {"wheels", wheels},
                               {"suspensionStiffness", 30.0f},
                               {"maxSuspensionForce", 60000.0f}});
    json record = carRecord(true, false, false, cameraView(9.0f, 3.5f, 15.0f));
    record["isWeaponaryVehicle"] = true;
    record["myVehicle"] = "Tank";
    // Has to match the name and folder under which the missile template is written.
    record["Missile"] = "templates/vehicles/missile.json";
    record["MissileFirePoint"] = "#muzzle";
    // Buildings, vehicles, people and the ground stop a missile.
    record["aimTargetLayer"] = (1 << 0) | (1 << 9) | (1 << 10) | (1 << 11) | (1 << 12);
    r["components"].push_back(record);
    r["components"].push_back({{"type", "TankTurret"}, {"turret", "#turret"}, {"gun", "#gun"}});
    // Both the driving model and the TankTurret component refer to the same "turret" entity, so
    // renaming it means changing both.
    json m = drivingModel(s, "", "turret");
    m["maxBrakeForce"] = 600.0f;
    r["components"].push_back(m);
    // Half of the 6.0 length, and the distance between the first and last road wheels.
    r["components"].push_back(
        {{"type", "TrafficDriver"}, {"status", "EmptyOff"}, {"halfLength", 3.0f}, {"wheelbase", 4.0f}});
    return {{"entities", b.entities}};
}

// The helicopter flies by its own controller. Everything that shows hangs under one model entity, the
// body's first child, which the controller leans toward the way it flies; the rotors spin under it.
json helicopter() {
    Builder b;
    // Rotation about x and z is frozen, so physics can turn the body in yaw but not tip it over.
    // The visible lean is left to the model entity.
    b.entities.push_back(
        {{"id", "root"},
         {"name", "Helicopter"},
         {"tag", "Vehicle"},
         {"layer", "Vehicle"},
         {"components", json::array({{{"type", "RigidBody"},
                                      {"mass", 2500.0f},
                                      {"drag", 0.6f},
                                      {"angularDrag", 2.0f},
                                      {"constraints", json::array({"FreezeRotationX", "FreezeRotationZ"})}},
                                     {{"type", "BoxCollider"}, {"size", vec(2.2f, 2.0f, 4.6f)}}})}});
    // Stays the first entity after the root, because the controller finds it as the first child
    // and the record below has no reference to it.
    b.add("model", "Model", "root", vec(0, 0, 0));
    b.shape("cabin", "model", vec(0, 0, 0.3f), vec(2.0f, 1.8f, 3.4f), "#E2E2E2");
    b.shape("glass", "model", vec(0, 0.2f, 1.9f), vec(1.7f, 1.1f, 0.4f), "#2A3440");
    b.shape("tailBoom", "model", vec(0, 0.4f, -3.2f), vec(0.4f, 0.4f, 4.2f), "#E2E2E2");
    b.shape("fin", "model", vec(0, 1.0f, -5.1f), vec(0.1f, 1.2f, 0.7f), "#C02020");
    for (float x : {-0.9f, 0.9f})
        b.shape(x < 0 ? "skidL" : "skidR", "model", vec(x, -1.1f, 0.2f), vec(0.12f, 0.12f, 3.6f), "#303030");
    // The spin axis fits the blades: the main rotor's lie flat in x and z and turn about y, while
    // the tail rotor's stand in y and z and turn about x. The component goes in before the blades
    // are added, while the reference is still good.
    json& rotor = b.add("rotor", "Rotor", "model", vec(0, 1.15f, 0.2f));
    rotor["components"].push_back({{"type", "HeliRotorController"}, {"RotateAxis", "Y"}});
    b.shape("bladeA", "rotor", vec(0, 0, 0), vec(9.0f, 0.05f, 0.3f), "#202020");
    b.shape("bladeB", "rotor", vec(0, 0, 0), vec(0.3f, 0.05f, 9.0f), "#202020");
    json& tail = b.add("tailRotor", "TailRotor", "model", vec(0.12f, 1.0f, -5.2f));
    tail["components"].push_back({{"type", "HeliRotorController"}, {"RotateAxis", "X"}});
    b.shape("tailBladeA", "tailRotor", vec(0, 0, 0), vec(0.04f, 1.4f, 0.16f), "#202020");
    b.shape("tailBladeB", "tailRotor", vec(0, 0, 0), vec(0.04f, 0.16f, 1.4f), "#202020");
    b.shape("beaconLight", "model", vec(0, -0.95f, 1.2f), vec(0.2f, 0.1f, 0.2f), "#D81E1E");
    b.sound("engine", "root", "audio/engine_hum.wav", true);
    // The cabin door and the seat ride with the leaning model.
    b.add("door", "Door", "model", vec(-1.0f, 0.15f, 1.2f));
    b.shape("doorPanel", "door", vec(0, 0, -0.6f), vec(0.06f, 0.6f, 1.2f), "#3A3A3A");
    // On the root, so the boarding zone stays level while the model leans.
    json& h = b.add("handle", "HandleTrigger", "root", vec(-1.9f, -0.2f, 0.6f));
    h["tag"] = "HandleTrigger";
    h["components"].push_back(
        {{"type", "BoxCollider"}, {"size", vec(1.4f, 1.8f, 1.6f)}, {"isTrigger", true}});
    b.add("seat", "SitPoint", "model", vec(-0.45f, -0.9f, 0.4f));
    json& root = b.entities[0];
    // The boarding record is shared with the cars, but no RaycastVehicle or DrivingModel follows;
    // the helicopter controller takes their place.
    root["components"].push_back(carRecord(true, false, false, cameraView(12.0f, 4.0f, 15.0f)));
    // HelicopterModel refers to the root's RigidBody, not to the entity called "model".
    root["components"].push_back(
        {{"type", "HelicopterController"},
         {"HelicopterSound", {{"entity", "#engine"}, {"component", "AudioSource"}}},
         {"HelicopterModel", {{"entity", "#root"}, {"component", "RigidBody"}}},
         {"MainRotorController", {{"entity", "#rotor"}, {"component", "HeliRotorController"}}},
         {"SubRotorController", {{"entity", "#tailRotor"}, {"component", "HeliRotorController"}}},
         {"groundLayers", json::array({"MiniMap", "Ground", "Default"})}});
    return {{"entities", b.entities}};
}

// The tank's missile: a body that flies where the launch pushes it, and the projectile that ends its
// flight on whatever it meets.
json missile() {
    Builder b;
    // Gravity is off, so the missile keeps a straight course instead of dropping, and the lifetime
    // of 4 bounds a flight that meets nothing.
    b.entities.push_back(
        {{"id", "root"},
         {"name", "Missile"},
         {"layer", "Projectile"},
         {"components",
          json::array({{{"type", "RigidBody"}, {"mass", 20.0f}, {"useGravity", false}},
                       {{"type", "Projectile"}, {"radius", 0.2f}, {"impulse", 400.0f}, {"lifetime", 4.0f}},
                       {{"type", "MissileBlast"}}})}});
    b.shape("shell", "root", vec(0, 0, 0), vec(0.22f, 0.8f, 0.22f), "#3C4428", "Cylinder", vec(90, 0, 0));
    b.shape("flame", "root", vec(0, 0, -0.5f), vec(0.16f, 0.16f, 0.3f), "#FF9A20");
    return {{"entities", b.entities}};
}

// Builds each template in memory and pairs it with its file name. Scene builders and the tank's
// record refer to these names as text, so a rename has to be repeated there.
std::vector<std::pair<std::string, json>> everything() {
    Spec sedan;
    sedan.name = "Sedan";
    sedan.bodyColour = "#2F6FB5";
    // A copy takes the values set so far. Lines added to sedan below this point would not reach
    // the taxi, though they would reach the police car, which is copied later.
    Spec taxi = sedan;
    taxi.name = "Taxi";
    taxi.bodyColour = "#F2C21B";
    taxi.taxiSign = true;
    Spec van;
    van.name = "Van";
    van.bodyColour = "#E8E8E8";
    van.length = 5.0f;
    van.width = 2.0f;
    van.bodyHeight = 1.0f;
    van.cabinHeight = 0.9f;
    van.cabinLength = 3.6f;
    van.cabinShift = -0.5f;
    van.mass = 2100.0f;
    van.axle = 1.7f;
    van.wheelRadius = 0.38f;
    van.torque = 420.0f;
    van.cabinColour = "#D8D8D8";
    Spec police = sedan;
    police.name = "PoliceCar";
    police.bodyColour = "#1A1F2E";
    police.cabinColour = "#F0F0F0";
    police.policeBar = true;
    police.torque = 460.0f;
    // Starts from the van and keeps its body and cabin heights. With length 2.0 and shift 2.3 the
    // cabin runs from z 1.3 to 3.3 on a body that ends at 3.5, which puts the cab at the front.
    Spec fire = van;
    fire.name = "FireBrigade";
    fire.kind = "FireBrigade";
    fire.bodyColour = "#C8201C";
    fire.cabinColour = "#B01A18";
    fire.length = 7.0f;
    fire.width = 2.4f;
    fire.mass = 7000.0f;
    fire.axle = 2.5f;
    fire.wheelRadius = 0.48f;
    fire.torque = 1500.0f;
    fire.cabinLength = 2.0f;
    fire.cabinShift = 2.3f;
    fire.ladder = true;
    fire.maxSpeed = 30.0f;
    return {{"sedan.json", car(sedan)},
            {"sedan_parked.json", car(sedan, true)},
            {"taxi_parked.json", car(taxi, true)},
            {"van_parked.json", car(van, true)},
            {"missile.json", missile()},
            {"taxi.json", car(taxi)},
            {"van.json", car(van)},
            {"police_car.json", car(police)},
            {"fire_brigade.json", car(fire)},
            {"motorbike.json", motorbike()},
            {"motorbike_parked.json", motorbike(true)},
            {"tank.json", tank()},
            {"helicopter.json", helicopter()}};
}

// Where the open world's play starts; traffic is placed around it.
constexpr float kStartX = -74.0f, kStartZ = 4.0f;
// Radii are measured on the ground around the start point; the counts below cap each kind of
// traffic separately.
constexpr float kDrivingRadius = 160.0f, kParkedRadius = 200.0f, kKerbRadius = 120.0f;
constexpr int kMaxDriving = 20, kMaxParked = 30, kMaxKerb = 24;

// Compares squared distances, which spares a square root. Height is ignored, and a point exactly
// on the radius counts as near.
bool near(float x, float z, float radius) {
    return (x - kStartX) * (x - kStartX) + (z - kStartZ) * (z - kStartZ) <= radius * radius;
}

// Point and heading (degrees of yaw) at arc length s along a lane's centre line.
std::pair<json, float> along(const json& points, float s) {
    // Walks the segments, taking each length off s until the rest falls inside one. For points (0,
    // 0), (10, 0), (10, 20) in x and z and s = 14, the first segment uses up 10, and the remaining
    // 4 of 20 gives t = 0.2 and the point (10, 4). Fewer than two points skip the loop and return
    // the origin.
    for (size_t i = 1; i < points.size(); ++i) {
        float ax = points[i - 1][0], az = points[i - 1][2], bx = points[i][0], bz = points[i][2];
        float len = std::hypot(bx - ax, bz - az);
        // The last segment takes whatever is left, and the limit on t then stops an s beyond the
        // lane at its end point.
        if (s <= len || i + 1 == points.size()) {
            // Repeated points make a segment of length zero; t stays 0 there instead of dividing
            // by zero.
            float t = len > 0.0f ? std::min(1.0f, s / len) : 0.0f;
            // x comes first in atan2, so yaw 0 faces +z and 90 faces +x. The factor turns radians
            // into degrees.
            float yaw = std::atan2(bx - ax, bz - az) * 57.29578f;
            // The height is that of the segment's first point, raised by 0.4 so that the vehicle's
            // origin is above the road.
            return {vec(ax + (bx - ax) * t, float(points[i - 1][1]) + 0.4f, az + (bz - az) * t), yaw};
        }
        s -= len;
    }
    return {vec(0, 0, 0), 0.0f};
}

// The override has to name the component type that the template really holds, and motorbike writes
// a different one from car.
const char* recordOf(const std::string& kind) {
    return kind == "motorbike" ? "BikeComponents" : "CarComponents";
}

// The street traffic stands in the scene from the start, outside the population manager's count, so
// it is not removed after use either.
json streetTraffic(const json& lanes) {
    // The choice cycles through the list, so naming the sedan twice makes it two of every five.
    // The % 5 and % 3 below must follow the sizes of these lists.
    static const char* kDriving[] = {"sedan", "taxi", "van", "sedan", "motorbike"};
    static const char* kParked[] = {"sedan_parked", "van_parked", "taxi_parked"};
    json entities = json::array({{{"id", "root"}, {"name", "StreetTraffic"}}});
    std::map<int, const json*> byId;
    // Holds pointers into lanes, which stays unchanged for the whole call. If an id appears twice,
    // the later lane wins.
    for (const json& l : lanes["lanes"]) byId[l["id"].get<int>()] = &l;
    int driving = 0, parked = 0;
    for (const json& spawn : lanes["vehicleSpawns"]) {
        auto it = byId.find(spawn["lane"].get<int>());
        // Spawns on an unknown lane are passed over, as is everything after the cap is reached.
        if (it == byId.end() || driving >= kMaxDriving) continue;
        auto [at, yaw] = along((*it->second)["points"], spawn["s"].get<float>());
        // Tested before the counter moves, so skipped spawns leave no gaps in the ids and do not
        // disturb the cycle of vehicle kinds.
        if (!near(at[0], at[2], kDrivingRadius)) continue;
        // The driving templates set the removal flag to true, so each placement turns it off on
        // the template's root. The parked templates already have it false and need no override.
        entities.push_back(
            {{"id", "driving" + std::to_string(driving)},
             {"template", std::string("templates/vehicles/") + kDriving[driving % 5] + ".json"},
             {"parent", "#root"},
             {"position", at},
             {"rotation", vec(0, yaw, 0)},
             {"overrides", {{"root", {{recordOf(kDriving[driving % 5]), {{"DestroyedAfterUSe", false}}}}}}}});
        ++driving;
    }
    for (const json& spot : lanes["parking"]) {
        if (parked >= kMaxParked) break;
        const json& p = spot["position"];
        if (!near(p[0], p[2], kParkedRadius)) continue;
        entities.push_back({{"id", "parked" + std::to_string(parked)},
                            {"template", std::string("templates/vehicles/") + kParked[parked % 3] + ".json"},
                            {"parent", "#root"},
                            {"position", vec(p[0], float(p[1]) + 0.4f, p[2])},
                            {"rotation", vec(0, spot["yaw"].get<float>(), 0)}});
        ++parked;
    }
    // Cars left at the kerb: beside the driving lanes near the start, one every few lanes.
    int kerb = 0;
    for (const json& l : lanes["lanes"]) {
        // Lanes whose id is a multiple of 3 are used, which spreads the cars out and gives the
        // same choice on each run.
        if (kerb >= kMaxKerb || l["kind"] != "road" || l["id"].get<int>() % 3 != 0) continue;
        // 14 along the lane, or its end point when the lane is shorter.
        auto [at, yaw] = along(l["points"], 14.0f);
        if (!near(at[0], at[2], kKerbRadius)) continue;
        // Half the lane's width plus 1.25 from the centre line: a lane 3.5 wide puts the car 3.0
        // away. Heading +z (yaw 0) this moves it towards +x, and heading +x (yaw 90) towards -z.
        float side = l["width"].get<float>() * 0.5f + 1.25f, rad = yaw / 57.29578f;
        at[0] = at[0].get<float>() + std::cos(rad) * side;  // to the right of the driving direction
        at[2] = at[2].get<float>() - std::sin(rad) * side;
        entities.push_back({{"id", "kerb" + std::to_string(kerb)},
                            {"template", std::string("templates/vehicles/") + kParked[kerb % 3] + ".json"},
                            {"parent", "#root"},
                            {"position", at},
                            {"rotation", vec(0, yaw, 0)}});
        ++kerb;
    }
    return {{"entities", entities}};
}

// The vehicles that stand in the open world for the player to take: a helicopter on the park's path,
// a tank on the plaza and a motorbike at the kerb beside where play starts.
json openWorldVehicles() {
    json entities = json::array({{{"id", "root"}, {"name", "OpenWorldVehicles"}}});
    auto place = [&](const char* id, const char* name, const char* file, json at, float yaw) {
        entities.push_back({{"id", id},
                            {"name", name},
                            {"template", std::string("templates/vehicles/") + file},
                            {"parent", "#root"},
                            {"position", std::move(at)},
                            {"rotation", vec(0, yaw, 0)}});
    };
    // The spots are literal world coordinates and do not follow kStartX and kStartZ; if the start
    // moves, the motorbike has to be moved by hand.
    place("helicopter", "Helicopter", "helicopter.json", vec(-129.25f, 1.45f, -40.0f), 0.0f);
    place("tank", "Tank", "tank.json", vec(-40.0f, 1.3f, 18.25f), -90.0f);
    place("motorbike", "ParkedMotorbike", "motorbike_parked.json", vec(-70.0f, 0.75f, 5.2f), 90.0f);
    return {{"entities", entities}};
}

// The one form used for both writing and checking. A different indent or final newline would make
// the check report each file until it is generated again.
std::string text(const json& j) {
    return j.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: vehiclegen [--check] ASSETS_FOLDER\n");
        return 2;
    }
    // The folder is the last argument in both forms of the command.
    fs::path assets = argv[argc - 1];
    fs::path folder = assets / "templates" / "vehicles";
    auto files = everything();
    files.push_back({"open_world_vehicles.json", openWorldVehicles()});
    std::ifstream lanesFile(assets / "city" / "lanes.json");
    // Without a readable lane graph the street traffic is neither written nor checked, and the
    // other files go on as usual. A graph that is not valid JSON makes parse throw here, before
    // any file is written.
    if (lanesFile) files.push_back({"street_traffic.json", streetTraffic(json::parse(lanesFile))});
    int differences = 0;
    for (auto& [name, doc] : files) {
        fs::path path = folder / name;
        std::string want = text(doc);
        if (check) {
            // Binary mode on both sides keeps line endings from being translated, so the
            // comparison is of the exact bytes.
            std::ifstream in(path, std::ios::binary);
            std::stringstream have;
            have << in.rdbuf();
            // A missing file leaves the stream failed and counts as a difference. The loop carries
            // on, so one run names each file that is out of date.
            if (!in || have.str() != want) {
                std::fprintf(stderr, "vehiclegen: %s differs from what the generator makes\n",
                             path.string().c_str());
                ++differences;
            }
            continue;
        }
        // Does nothing when the folder already exists.
        fs::create_directories(folder);
        std::ofstream out(path, std::ios::binary);
        out << want;
        if (!out) {
            std::fprintf(stderr, "vehiclegen: cannot write %s\n", path.string().c_str());
            // Stops at the first file that fails; those written before it stay in place.
            return 1;
        }
    }
    return differences ? 1 : 0;
}
