// Writes the city of Velbrook and the hero arenas under an assets folder, or with --check compares
// what it would write with what is there (the committed files must be exactly what it makes).
//   citygen ASSETS_DIR [--check] [--seed N] [--blocks N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "city/CityScene.h"

namespace {

// Used unless --seed is given. Changing it changes what --check expects, so the committed files
// must be written again with it.
constexpr uint64_t kCitySeed = 1907;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty,
// and so shows up as a difference.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goes through every generated file before returning, so one run names all the stale ones. Nothing
// on disk is changed.
int check(const city::CityFiles& files, const std::string& root) {
    int stale = 0;
    auto compare = [&](const std::string& path) {
        if (readFile(std::filesystem::path(root) / path) != city::fileBytes(files, path)) {
            std::printf("citygen: %s differs from what the generator makes\n", path.c_str());
            ++stale;
        }
    };
    for (const auto& [path, _] : files.json) compare(path);
    for (const auto& [path, _] : files.images) compare(path);
    if (stale) std::printf("citygen: %d stale file(s); run citygen %s to write them\n", stale, root.c_str());
    return stale ? 1 : 0;
}

}  // namespace

// Returns 0 on success, 1 when files are stale or cannot be written, and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string root;
    bool checking = false;
    uint64_t seed = kCitySeed;
    int blocks = 8;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option missing its value, such as a final --seed, matches no branch and ends in the
        // usage message, as does a second folder.
        if (a == "--check")
            checking = true;
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--blocks" && i + 1 < argc)
            blocks = std::atoi(argv[++i]);
        else if (root.empty() && a.rfind("--", 0) != 0)
            root = a;
        else {
            std::fprintf(stderr, "usage: citygen ASSETS_DIR [--check] [--seed N] [--blocks N]\n");
            return 2;
        }
    }
    // atoi turns text that is no number into 0, which this range refuses. The one count serves
    // both sides: 8 gives an 8 by 8 layout.
    if (root.empty() || blocks < 2 || blocks > 16) {
        std::fprintf(stderr, "usage: citygen ASSETS_DIR [--check] [--seed N] [--blocks 2..16]\n");
        return 2;
    }
    city::CityFiles files = city::makeCity(city::makeLayout(seed, blocks, blocks));
    city::addArenas(files);
    if (checking) return check(files, root);
    std::string error;
    if (!city::writeFiles(files, root, error)) {
        std::fprintf(stderr, "citygen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
