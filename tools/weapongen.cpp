// weapongen: builds the guns the weapon store sells as template files: a low-poly body from boxes and
// cylinders with its barrel along +Z, the muzzle (flash light and flash particles), the aim reference on the
// barrel's axis, the left hand's grip, a scope mount on the long guns, the sound source and the gun's
// settings (clip, pace, damage, spread, recoil). Also the bullet they fire.
//
//   weapongen assets          writes assets/templates/weapons/
//   weapongen --check assets  exits 1, naming the file, if any differs
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

json vec(float x, float y, float z) {
    return json::array({x, y, z});
}

struct Builder {
    json entities = json::array();
    json& add(const std::string& id, const std::string& parent, json position) {
        json e;
        e["id"] = id;
        e["name"] = id;
        if (!parent.empty()) e["parent"] = "#" + parent;
        e["position"] = std::move(position);
        e["components"] = json::array();
        entities.push_back(e);
        return entities.back();
    }
    void shape(const std::string& id, json position, json scale, const std::string& colour,
               const std::string& mesh = "Box") {
        json& e = add(id, "root", std::move(position));
        e["scale"] = std::move(scale);
        if (mesh == "Cylinder") e["rotation"] = vec(90, 0, 0);  // the cylinder's axis along the barrel
        e["components"].push_back(
            {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", colour}}}});
    }
};

struct Gun {
    std::string file, name;
    int storeIndex = 1;
    bool automatic = false;
    float shootFrequency = 0.3f;
    int clipSize = 12, ammoID = 0, pellets = 1;
    float dispersion = 2.0f;
    int minDamage = 5, maxDamage = 20;
    float dropOffStart = 8.0f, dropOffEnd = 30.0f;
    float recoilUp = 1.0f, recoilSide = 1.0f;
    float length = 0.22f, barrel = 0.12f, bodyHeight = 0.07f, gripLength = 0.1f;
    std::string colour = "#2B2D31", trim = "#55585E";
    bool stock = false, scope = false;
    float scopeZoom = 30.0f;
    int scopeID = 0;
    std::string fireClip = "audio/gunshot.wav";
};

std::vector<Gun> guns() {
    // The store's figures: damage per hit, clip and range line up with what it shows.
    Gun pistol{"pistol.json", "Pistol", 1};
    pistol.clipSize = 12;
    pistol.minDamage = 8, pistol.maxDamage = 20, pistol.dropOffEnd = 30;

    Gun smg{"smg.json", "SMG", 2, true, 0.09f, 30, 1};
    smg.minDamage = 5, smg.maxDamage = 14, smg.dropOffEnd = 40, smg.recoilUp = 0.6f, smg.recoilSide = 0.5f;
    smg.length = 0.34f, smg.barrel = 0.14f, smg.bodyHeight = 0.08f, smg.colour = "#23262B";

    Gun shotgun{"shotgun.json", "Shotgun", 3, false, 0.8f, 6, 2, 8};
    shotgun.dispersion = 2.5f, shotgun.minDamage = 16, shotgun.maxDamage = 60;
    shotgun.dropOffStart = 4, shotgun.dropOffEnd = 15, shotgun.recoilUp = 3.0f, shotgun.recoilSide = 1.5f;
    shotgun.length = 0.55f, shotgun.barrel = 0.4f, shotgun.bodyHeight = 0.08f, shotgun.stock = true;
    shotgun.colour = "#4A3426", shotgun.trim = "#2E2E30", shotgun.fireClip = "audio/shotgun.wav";

    Gun rifle{"rifle.json", "Rifle", 4, true, 0.12f, 25, 3};
    rifle.minDamage = 15, rifle.maxDamage = 35, rifle.dropOffStart = 20, rifle.dropOffEnd = 80;
    rifle.recoilUp = 0.8f, rifle.recoilSide = 0.6f, rifle.length = 0.6f, rifle.barrel = 0.35f;
    rifle.stock = true, rifle.scope = true, rifle.scopeZoom = 30, rifle.colour = "#3B4232";

    Gun sniper{"sniper.json", "Sniper", 5, false, 1.2f, 5, 4};
    sniper.minDamage = 60, sniper.maxDamage = 90, sniper.dropOffStart = 50, sniper.dropOffEnd = 150;
    sniper.recoilUp = 4.0f, sniper.recoilSide = 1.0f, sniper.length = 0.75f, sniper.barrel = 0.55f;
    sniper.stock = true, sniper.scope = true, sniper.scopeZoom = 48, sniper.scopeID = 1;
    sniper.colour = "#2F3A44";
    return {pistol, smg, shotgun, rifle, sniper};
}

json weaponComponent(const Gun& g) {
    return {
        {"type", "vShooterWeapon"},
        {"automaticWeapon", g.automatic},
        {"shootFrequency", g.shootFrequency},
        {"clipSize", g.clipSize},
        {"ammo", g.clipSize},
        {"ammoID", g.ammoID},
        {"headTrackOffset", json::array({0.0f, 4.0f})},
        {"headTrackOffsetCrouch", json::array({0.0f, 8.0f})},
        {"handIKTarget", "#grip"},
        {"projectile", "templates/weapons/bullet.json"},
        {"muzzle", "#muzzle"},
        {"aimReference", "#aimReference"},
        {"projectilesPerShot", g.pellets},
        {"dispersion", g.dispersion},
        {"DropOffStart", g.dropOffStart},
        {"DropOffEnd", g.dropOffEnd},
        {"minDamage", g.minDamage},
        {"maxDamage", g.maxDamage},
        {"recoilRight", g.recoilSide},
        {"recoilLeft", -g.recoilSide},
        {"recoilUp", g.recoilUp},
        {"fireClip", g.fireClip},
        {"emptyClip", "audio/gun_empty.wav"},
        {"reloadClip", "audio/gun_reload.wav"},
        {"source", {{"entity", "#root"}, {"component", "AudioSource"}}},
        {"lightOnShot", {{"entity", "#muzzle"}, {"component", "Light"}}},
        {"emittShurykenParticle", json::array({{{"entity", "#muzzle"}, {"component", "ParticleEmitter"}}})},
        {"useUI", g.scope},
        {"scopeID", g.scopeID},
        {"scopeZoom", g.scopeZoom},
        {"ignoreTags", json::array({"Player"})}};
}

json build(const Gun& g) {
    Builder b;
    // Held in the right hand: the grip in the palm, the barrel along the hand's length (the arm's
    // +X in the rest pose), so turning the arm onto the aim raises the gun in front of the eyes.
    json& root = b.add("root", "", vec(0.09f, -0.02f, 0.0f));
    root["rotation"] = vec(0, 90, 0);
    root["name"] = g.name;
    json weapon = weaponComponent(g);
    if (g.scope) weapon["scopeTarget"] = "#scopeTarget";  // without one the gun has no scope view
    root["components"].push_back(weapon);
    root["components"].push_back({{"type", "AudioSource"}, {"volume", 0.8f}});

    // Body: the receiver along +Z from the hand, the grip under it, the barrel ahead.
    const float h = g.bodyHeight;
    b.shape("receiver", vec(0, h * 0.5f, g.length * 0.5f - 0.05f), vec(0.035f, h, g.length), g.colour);
    b.shape("handle", vec(0, -0.04f, 0.0f), vec(0.03f, g.gripLength, 0.045f), g.trim);
    const float barrelStart = g.length - 0.05f;
    b.shape("barrel", vec(0, h * 0.7f, barrelStart + g.barrel * 0.5f), vec(0.025f, g.barrel * 0.5f, 0.025f),
            g.trim, "Cylinder");
    if (g.stock) b.shape("stock", vec(0, h * 0.3f, -0.16f), vec(0.035f, h * 1.2f, 0.22f), g.trim);
    if (g.clipSize >= 20)
        b.shape("magazine", vec(0, -0.06f, g.length * 0.45f), vec(0.025f, 0.12f, 0.05f), g.trim);
    if (g.scope) {
        b.shape("scope", vec(0, h + 0.035f, g.length * 0.45f), vec(0.035f, 0.09f, 0.035f), "#111214",
                "Cylinder");
    }
    const float tip = barrelStart + g.barrel;
    // The scope's eye sits just past the muzzle so the gun never shows in its own view.
    if (g.scope) b.add("scopeTarget", "root", vec(0, h + 0.035f, tip + 0.05f));
    json& muzzle = b.add("muzzle", "root", vec(0, h * 0.7f, tip + 0.01f));
    muzzle["components"].push_back(
        {{"type", "Light"}, {"color", "#FFC35A"}, {"intensity", 3.0f}, {"range", 5.0f}});
    muzzle["components"].push_back(
        {{"type", "ParticleEmitter"}, {"effect", "muzzle"}, {"playOnAwake", false}, {"loop", false}});
    b.add("aimReference", "root", vec(0, h * 0.7f, 0.0f));
    // The left hand holds a long gun under its barrel and a pistol around the right hand's grip.
    const bool longGun = g.length > 0.3f;
    b.add("grip", "root", longGun ? vec(-0.01f, 0.0f, g.length * 0.8f) : vec(-0.03f, -0.03f, 0.02f));
    return {{"entities", b.entities}};
}

json bullet() {
    Builder b;
    json& root = b.add("root", "", vec(0, 0, 0));
    root["name"] = "Bullet";
    root["layer"] = "Projectile";
    root["components"] =
        json::array({{{"type", "RigidBody"}, {"mass", 0.01f}, {"useGravity", false}},
                     {{"type", "SphereCollider"}, {"radius", 0.02f}, {"isTrigger", true}},
                     {{"type", "Projectile"}, {"radius", 0.03f}, {"impulse", 4.0f}, {"lifetime", 2.0f}}});
    json& trail = b.add("trail", "root", vec(0, 0, -0.15f));
    trail["scale"] = vec(0.015f, 0.015f, 0.3f);
    trail["components"].push_back(
        {{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", {{"color", "#FFE9A0"}}}});
    return {{"entities", b.entities}};
}

std::string text(const json& j) {
    return j.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: weapongen [--check] ASSETS_FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[argc - 1]) / "templates" / "weapons";
    std::vector<std::pair<std::string, std::string>> files;
    for (const Gun& g : guns()) files.emplace_back(g.file, text(build(g)));
    files.emplace_back("bullet.json", text(bullet()));
    if (!check) fs::create_directories(folder);
    int differing = 0;
    for (const auto& [name, content] : files) {
        const fs::path path = folder / name;
        if (check) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream have;
            have << in.rdbuf();
            if (!in || have.str() != content) {
                std::fprintf(stderr, "weapongen: %s differs from what the generator makes\n",
                             path.string().c_str());
                ++differing;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << content;
        if (!out) {
            std::fprintf(stderr, "weapongen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return differing ? 1 : 0;
}
