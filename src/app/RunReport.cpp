/*
 * Gathers the figures of a finished run into one JSON object and writes it to a file. The
 * constructor copies the stored preferences, frameTook() collects step times while the run goes
 * on, and make() reads the engine as it stands when called. The preference block therefore
 * compares the moment of construction with the moment of make(), so the report has to be created
 * before the changes it should show.
 */
#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceSystem.h"
#include "platform/scene/SceneManager.h"

namespace vb {

namespace {

using json = nlohmann::json;

// Null when the engine has no preference system; the constructor and prefsChanged() both take that
// as nothing to report.
const PrefMap* storedValues(Engine& engine) {
    auto* prefs = engine.system<PreferenceSystem>();
    return prefs ? &prefs->store().values() : nullptr;
}

json valueJson(const PrefValue& v) {
    return std::visit([](const auto& x) { return json(x); }, v);
}

// Nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    // For the four samples 1, 2, 3, 10, p50 gives rank 2 and so 2, while p99 gives ceil(3.96) = 4
    // and so 10.
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Takes its own copy, because sorting must not reorder the samples kept by the report.
json frameMs(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double mean = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    return {{"mean", mean},
            {"p50", percentile(ms, 50)},
            {"p99", percentile(ms, 99)},
            {"max", ms.empty() ? 0.0 : ms.back()}};
}

json entitiesJson(const Engine& engine) {
    json list = json::array();
    for (const auto& e : engine.entities()) {
        if (e->destroyed()) continue;
        std::string kind = RunReport::kindOf(*e);
        if (kind.empty()) continue;
        Vec3 p = e->transform().position();
        list.push_back({{"name", e->name()},
                        {"tag", e->tag()},
                        {"kind", kind},
                        {"position", {p.x, p.y, p.z}},
                        {"active", e->activeInHierarchy()}});
    }
    return list;
}

json prefsChanged(const PrefMap& before, const PrefMap* now) {
    json changed = json::object();
    if (!now) return changed;
    // A new key counts as changed, and so does one that holds another type than before, since
    // variants compare unequal then.
    for (const auto& [key, value] : *now)
        if (auto it = before.find(key); it == before.end() || it->second != value)
            changed[key] = valueJson(value);
    for (const auto& [key, value] : before)
        if (!now->contains(key)) changed[key] = nullptr;
    return changed;
}

}  // namespace

RunReport::RunReport(Engine& engine) : engine_(engine) {
    if (const PrefMap* values = storedValues(engine)) prefsAtStart_ = *values;
}

std::string RunReport::kindOf(const Entity& entity) {
    // A component's kind wins over the tag, and the first live component that names one decides.
    for (const auto& c : entity.components())
        if (const char* kind = c->destroyed() ? nullptr : c->reportKind()) return kind;
    if (entity.compareTag("Player")) return "player";
    if (entity.compareTag("MainCamera")) return "camera";
    if (entity.compareTag("Vehicle")) return "vehicle";
    return {};
}

json RunReport::make() const {
    auto* scenes = engine_.system<SceneManager>();
    json report = {{"frames", stepMs_.size()},
                   {"seconds", engine_.clock().unscaledTime},
                   {"scene", scenes ? scenes->activeSceneName() : std::string()},
                   {"frameMs", frameMs(stepMs_)},
                   {"entities", entitiesJson(engine_)},
                   {"population", json::object()},
                   {"prefsChanged", prefsChanged(prefsAtStart_, storedValues(engine_))}};
    // Runs last so that sections can add to the blocks above; population starts as an empty object
    // and so is there without any section.
    engine_.reportSections().write(report);
    return report;
}

bool RunReport::write(const std::filesystem::path& file, std::string& error) const {
    // The text is complete before the file is opened, so a failure while building it does not
    // truncate an existing report.
    std::string text = make().dump(2) + "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so the one check below covers opening, writing
    // and closing.
    out.close();
    if (!out) {
        error = file.string() + ": cannot write the run report";
        return false;
    }
    return true;
}

}  // namespace vb
