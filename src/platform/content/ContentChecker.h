#pragma once
// Checks the files under assets/ the way the game reads them, each by its kind (scene and template
// files, the scene list, animators, the configuration files, the city's lanes and map, models, sounds,
// images), and names every
// problem a file has, one line each.
#include <filesystem>
#include <string>
#include <vector>

namespace vb {

class Engine;

class ContentChecker {
public:
    explicit ContentChecker(Engine& engine) : engine_(engine) {}

    // Every problem of the file, each a line that starts with the file's name; empty when it is good.
    std::vector<std::string> check(const std::filesystem::path& file) const;

private:
    enum class Kind {
        Scene,
        BuildList,
        Animator,
        ParticleEffect,
        Layers,
        Ads,
        App,
        Input,
        Lanes,
        CityMap,
        Model,
        Sound,
        Image,
        Unknown
    };
    static Kind kindOf(const std::string& underAssets, const std::filesystem::path& file);
    std::string underAssets(const std::filesystem::path& file) const;
    std::vector<std::string> checkBuildList(const std::filesystem::path& file,
                                            const std::string& shown) const;

    Engine& engine_;
};

}  // namespace vb
