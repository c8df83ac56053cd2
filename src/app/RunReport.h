#pragma once
// The run report (velbrook --report FILE), written as JSON when the run ends:
//   {"frames", "seconds", "scene", "frameMs": {"mean", "p50", "p99", "max"},
//    "entities": [{"name", "tag", "kind", "position": [x, y, z], "active"}],
//    "population": {...}, "prefsChanged": {key: value}}
// frameMs is the wall time of each engine step. entities lists every entity tagged "Player",
// "MainCamera" or "Vehicle" and every entity with a component that names a report kind
// (Component::reportKind). Further blocks ("population") come from the engine's report sections.
// prefsChanged holds each stored key whose value differs from the start of the run (null: deleted).
#include <chrono>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceDatabase.h"

namespace vb {

class Engine;
class Entity;

class RunReport {
public:
    explicit RunReport(Engine& engine);  // takes the store's values as the starting point

    void frameTook(std::chrono::duration<double> stepTime) { stepMs_.push_back(stepTime.count() * 1000.0); }
    nlohmann::json make() const;
    bool write(const std::filesystem::path& file, std::string& error) const;

    // The kind an entity is listed as, or empty when it is not listed.
    static std::string kindOf(const Entity& entity);

private:
    Engine& engine_;
    PrefMap prefsAtStart_;
    std::vector<double> stepMs_;
};

}  // namespace vb
