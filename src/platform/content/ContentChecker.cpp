/*
 * Sorts a file into a kind by its extension and its place under assets, then runs the loader for
 * that kind and turns its complaints into lines. check asks underAssets for the path, kindOf for
 * the kind, and then either reports what the loader said or hands the scene list to
 * checkBuildList. What is loaded is thrown away; only the problems are returned. Some loaders put
 * the file's name in their messages and others do not, so the name is added here just for the
 * latter.
 */
#include "platform/content/ContentChecker.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/adnetworks/AdConfig.h"
#include "platform/animation/AnimatorAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/input/InputBindings.h"
#include "platform/minimap/CityMap.h"
#include "platform/os/AppInfo.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Model.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/LaneGraph.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes, unchanged by any line-end conversion. An empty file succeeds with
// empty text, because the failed copy marks the string stream and not the file stream.
bool readText(const fs::path& file, std::string& text) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in);
}

bool startsWith(const std::string& text, std::string_view prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string ContentChecker::underAssets(const fs::path& file) const {
    std::error_code ec;
    // The weakly canonical form accepts a path whose last parts do not exist yet, and both sides
    // go through it so that links and dots cannot make one folder look like two.
    auto full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    auto root = fs::weakly_canonical(engine_.options().assetsDir, ec);
    auto relative = full.lexically_relative(root);
    // A first part of ".." means the file lies outside the root, and an empty result means that no
    // relative path exists.
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    // A file outside the game's own assets (a fixture, a file being written): judged by where it sits
    // under whatever folder is called assets.
    std::string path = full.generic_string();
    // The last such folder wins, and 8 is the length of "/assets/":
    // "/tmp/x/assets/config/ads.json" becomes "config/ads.json".
    auto at = path.rfind("/assets/");
    return at == std::string::npos ? std::string() : path.substr(at + 8);
}

ContentChecker::Kind ContentChecker::kindOf(const std::string& underAssets, const fs::path& file) {
    // The comparison is case-sensitive, so a file ending in ".PNG" is of no known kind.
    auto ext = file.extension().string();
    if (ext == ".gltf" || ext == ".glb") return Kind::Model;
    if (ext == ".wav" || ext == ".ogg") return Kind::Sound;
    if (ext == ".png") return Kind::Image;
    if (ext != ".json") return Kind::Unknown;
    if (underAssets == "scenes/build.json") return Kind::BuildList;
    if (underAssets == "config/layers.json") return Kind::Layers;
    if (underAssets == "config/ads.json") return Kind::Ads;
    if (underAssets == "config/app.json") return Kind::App;
    if (underAssets == "city/lanes.json") return Kind::Lanes;
    if (underAssets == "city/map.json") return Kind::CityMap;
    if (underAssets == "config/input.json") return Kind::Input;
    if (startsWith(underAssets, "animators/")) return Kind::Animator;
    if (startsWith(underAssets, "particles/")) return Kind::ParticleEffect;
    // Must follow the exact config names above. It keeps a misnamed configuration file from being
    // read as a scene.
    if (startsWith(underAssets, "config/")) return Kind::Unknown;
    return Kind::Scene;  // scenes, templates, and scene files outside assets/
}

std::vector<std::string> ContentChecker::check(const fs::path& file) const {
    std::string relative = underAssets(file);
    const std::string shown = file.string();
    std::vector<std::string> problems;
    // Adds the reason if there is one and returns the list, so a loader that left its error empty
    // counts as a pass.
    auto one = [&](const std::string& why) {
        if (!why.empty()) problems.push_back(why);
        return problems;
    };
    std::string text, error;
    switch (kindOf(relative, file)) {
        case Kind::Scene: {
            SceneDoc doc;
            // Handing over the list lets one read report several problems, where the single error
            // text could carry just one.
            SceneFile::read(file, shown, engine_, doc, error, &problems);
            return problems;
        }
        case Kind::BuildList:
            return checkBuildList(file, shown);
        case Kind::Animator:
            AnimatorAsset::loadFile(file, shown, error);
            return one(error);
        case Kind::ParticleEffect: {
            AssetRequest request{shown, file, engine_.assets()};
            ParticleEffect::loadAsset(request, error);
            return one(error);
        }
        case Kind::Layers: {
            Layers layers;
            if (!readText(file, text)) return one(shown + ": cannot be read");
            // The return value is not needed: the error text alone decides the outcome, as it does
            // for animators, particle effects, the city map and input.
            layers.parse(text, shown, error);
            return one(error);
        }
        case Kind::Ads:
            AdConfig::load(file, shown, problems);
            return problems;
        case Kind::App:
            AppInfo::load(file, shown, problems);
            return problems;
        case Kind::Lanes:
            if (!readText(file, text)) return one(shown + ": cannot be read");
            // The parser is not given the file's name, so its message gets the name here.
            if (!LaneGraph::parse(text, error)) return one(shown + ": " + error);
            return problems;
        case Kind::CityMap: {
            CityMap map;
            if (!readText(file, text)) return one(shown + ": cannot be read");
            CityMap::parse(text, shown, map, error);
            return one(error);
        }
        case Kind::Input: {
            InputBindings bindings;
            bindings.load(file, &error);
            return one(error);
        }
        case Kind::Model: {
            Model model;
            if (!Model::read(file, model, error, engine_.options().assetsDir))
                return one(shown + ": " + error);
            return problems;
        }
        case Kind::Sound: {
            if (!readText(file, text)) return one(shown + ": cannot be read");
            std::vector<uint8_t> bytes(text.begin(), text.end());
            AudioClip clip;
            // kindOf lets only two extensions through to this case, so whatever is not ".wav" is
            // ".ogg".
            bool ok = file.extension() == ".wav" ? AudioClip::decodeWav(bytes, clip, error)
                                                 : AudioClip::decodeOgg(bytes, clip, error);
            return ok ? problems : one(shown + ": " + error);
        }
        case Kind::Image: {
            Bitmap image;
            if (!Bitmap::load(file, image, error)) return one(shown + ": " + error);
            return problems;
        }
        case Kind::Unknown:
            // Leaves the switch for the last line, so a file of no known kind is reported and not
            // passed over.
            break;
    }
    return one(shown + ": not a kind of file the game reads");
}

std::vector<std::string> ContentChecker::checkBuildList(const fs::path& file,
                                                        const std::string& shown) const {
    std::string text, error;
    std::vector<SceneEntry> scenes;
    if (!readText(file, text)) return {shown + ": cannot be read"};
    // A list that cannot be parsed gives one problem and stops, since there are no entries to
    // follow up.
    if (!SceneManager::parseBuildList(text, shown, scenes, error)) return {error};
    std::vector<std::string> problems;
    std::error_code ec;
    for (const SceneEntry& scene : scenes)
        if (!fs::is_regular_file(file.parent_path().parent_path() / scene.file, ec))
            problems.push_back(shown + ": scene \"" + scene.name + "\": no file \"" + scene.file + "\"");
    return problems;
}

}  // namespace vb
