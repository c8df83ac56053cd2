#pragma once
// Writes generated JSON so that it reads well and diffs well: short objects and arrays stay on one
// line, longer ones open one entry per line. Numbers come out as nlohmann writes them.
#include <string>

#include <nlohmann/json.hpp>

namespace humanoid {

using Json = nlohmann::ordered_json;

std::string jsonText(const Json& value);

// Rounds to a fixed number of decimals so the written files stay short and stable.
double rounded(double value, int decimals = 3);

}  // namespace humanoid
