#pragma once
// The city's textures, painted by code: three facades (a window bay per cell, four by four cells),
// the road with its markings, and the zebra crossing.
#include <map>
#include <string>

#include "city/CityScene.h"

namespace city {

void addTextures(std::map<std::string, Image>& images);
std::string pngBytes(const Image& image);

}  // namespace city
