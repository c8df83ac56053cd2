// pedestriangen: writes the street pedestrians' templates from the humanoid looks.
//
//   pedestriangen ASSETS_FOLDER          writes ASSETS_FOLDER/templates/pedestrians
//   pedestriangen --check ASSETS_FOLDER  exits 1, naming the file, if a committed one differs
//
// Every civilian look becomes a walking pedestrian (agent, motor, body, hit volume, voice) and the
// ragdoll body it leaves behind; every police look becomes a policeman who only roams. The voice clips
// are whatever the voice generator wrote under audio/voices.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const std::vector<std::string> kCivilians = {"pedestrian_casual", "pedestrian_dress",  "pedestrian_elder",
                                             "pedestrian_jogger", "pedestrian_office", "pedestrian_student",
                                             "pedestrian_suit"};
const std::vector<std::string> kPolice = {"police_officer", "police_officer_f"};
const std::string kFolder = "templates/pedestrians/";
// Every area but the carriageway: sidewalks, and the road only at its crossings.
constexpr int kPedestrianAreas = ~(1 << 2);

bool fail(const std::string& message) {
    std::fprintf(stderr, "pedestriangen: %s\n", message.c_str());
    return false;
}

json component(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}

std::vector<std::string> clips(const fs::path& assets, const std::string& group) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assets / "audio/voices" / group, ec))
        if (entry.path().extension() == ".wav")
            out.push_back("audio/voices/" + group + "/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The ids of a look's visible pieces, as references from an instance named "body".
json skinParts(const json& look) {
    json parts = json::array();
    for (const json& e : look.at("entities"))
        for (const json& c : e.value("components", json::array()))
            if (c.value("type", "") == "MeshRenderer")
                parts.push_back(
                    {{"entity", "#body/" + e.at("id").get<std::string>()}, {"component", "MeshRenderer"}});
    return parts;
}

// The walking body every street character shares: kinematic capsule carried by its agent, a motor to
// turn it, a hit volume that meets cars and blows, and a voice.
json walker(const std::string& name, const std::string& look, double walkSpeed, double runSpeed) {
    return json::array({
        {{"id", "pedestrian"},
         {"name", name},
         {"layer", "Pedestrian"},
         {"components",
          {component("RigidBody", {{"mass", 70.0}, {"isKinematic", true}, {"useGravity", false}}),
           component("CapsuleCollider", {{"radius", 0.3}, {"height", 1.8}, {"center", {0.0, 0.9, 0.0}}}),
           component("NavigationAgent", {{"speed", walkSpeed},
                                         {"acceleration", 8.0},
                                         {"radius", 0.35},
                                         {"height", 1.8},
                                         {"stoppingDistance", 0.5},
                                         {"areaMask", kPedestrianAreas}}),
           component("CharacterMotor", {{"runSpeed", runSpeed}}), component("AudioSource")}}},
        // On the default layer, so cars meet it while the body itself stands aside for them.
        {{"id", "hitVolume"},
         {"name", "HitVolume"},
         {"parent", "#pedestrian"},
         {"components",
          {component(
              "CapsuleCollider",
              {{"isTrigger", true}, {"radius", 0.4}, {"height", 1.5}, {"center", {0.0, 1.05, 0.0}}})}}},
        {{"id", "body"}, {"template", "templates/characters/" + look + ".json"}, {"parent", "#pedestrian"}},
    });
}

std::map<std::string, json> makeFiles(const fs::path& assets) {
    std::map<std::string, json> files;
    const std::vector<std::string> pleas = clips(assets, "plea"), pains = clips(assets, "pain");
    // A short red spurt where the pedestrian was hit.
    files[kFolder + "blood.json"] = {
        {"entities",
         {{{"id", "blood"},
           {"name", "Blood"},
           {"rotation", {-90.0, 0.0, 0.0}},
           {"components", {component("ParticleEmitter", {{"effect", "blood"}, {"loop", false}})}}}}}};
    for (const std::string& look : kCivilians) {
        std::ifstream in(assets / "templates/characters" / (look + ".json"));
        json lookFile = json::parse(in, nullptr, false);
        json entities = walker("Pedestrian", look, 1.8, 3.6);
        entities[0]["components"].push_back(
            component("Health", {{"maxHealth", 1000000.0}, {"ragdollOnDeath", false}}));
        entities[0]["components"].push_back(
            component("AICharacterControl", {{"playerRoot", "#body"},
                                             {"SkinParts", skinParts(lookFile)},
                                             {"deathSoundClips", pains},
                                             {"DontKillMe", pleas},
                                             {"bloodParticle", kFolder + "blood.json"},
                                             {"DeadBody", kFolder + look + "_body.json"}}));
        files[kFolder + look + ".json"] = {{"entities", entities}};
        files[kFolder + look + "_body.json"] = {{"entities",
                                                 {{{"id", "body"},
                                                   {"name", "Dead Body"},
                                                   {"template", "templates/characters/" + look + ".json"},
                                                   {"components", {component("Ragdoll")}}}}}};
    }
    for (const std::string& look : kPolice) {
        json entities = walker("Policeman", look, 1.6, 3.6);
        entities[0]["components"].push_back(
            component("FreeRoamingAI", {{"playerRoot", "#body"}, {"deathSoundClips", pains}}));
        entities[2]["components"] = {component("Ragdoll")};
        files[kFolder + look + ".json"] = {{"entities", entities}};
    }
    return files;
}

std::string text(const json& j) {
    return j.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: pedestriangen [--check] ASSETS_FOLDER\n");
        return 2;
    }
    fs::path assets = argv[check ? 2 : 1];
    for (const std::string& look : kCivilians)
        if (!fs::exists(assets / "templates/characters" / (look + ".json")))
            return fail("no look " + look + " under " + (assets / "templates/characters").string()), 1;
    bool ok = true;
    for (const auto& [name, content] : makeFiles(assets)) {
        fs::path file = assets / name;
        if (check) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream committed;
            committed << in.rdbuf();
            if (committed.str() != text(content))
                ok = fail(file.string() + " differs from what it makes; run pedestriangen");
            continue;
        }
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text(content);
    }
    return ok ? 0 : 1;
}
