#pragma once
// Everything the game loads for a city plan, as files under assets/: the city's templates (one per
// block, the roads, and the city that places them), the lane graph, the minimap's data, and the
// generated textures. Paths in the map are relative to assets/.
#include <map>
#include <string>
#include <vector>

#include "city/CityLanes.h"
#include "platform/navigation/NavMesh.h"

namespace city {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct CityFiles {
    std::map<std::string, Json> json;     // path -> document
    std::map<std::string, Image> images;  // path -> picture, written as PNG
};

CityFiles makeCity(const CityLayout& layout);

// The arenas of the hero scene, each a template: templates/arena_NAME.json.
void addArenas(CityFiles& files);

// Writes every file under root (the assets folder); false with a reason on failure.
bool writeFiles(const CityFiles& files, const std::string& root, std::string& error);
// The bytes a file is written as, so a check can compare them with what is committed.
std::string fileBytes(const CityFiles& files, const std::string& path);

}  // namespace city
