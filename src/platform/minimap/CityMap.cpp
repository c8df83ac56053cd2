/*
 * Reads a city plan from JSON and checks it as it goes, stopping at the first problem. A Reader
 * does the checks and keeps the message, while parse fills a local map and hands it over only when
 * everything has passed. loadAsset reads the file, passes its text to parse and shares the result
 * as read-only.
 */
#include "platform/minimap/CityMap.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vb {

namespace {

using json = nlohmann::json;

// Walks one document; the first problem stops it with where it was found.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    std::string error;

    // Returns false so that a check can fail and leave in one statement. Callers stop at the first
    // false, which keeps the first message from being overwritten.
    bool fail(const std::string& where, const std::string& what) {
        error = file_ + ": " + where + what;
        return false;
    }
    bool number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) return fail(where, " must be a number");
        out = j.get<float>();
        // A value such as 1e39 is valid JSON but too large for a float, and is turned away here.
        if (!std::isfinite(out)) return fail(where, " must be a finite number");
        return true;
    }
    bool point(const json& j, const std::string& where, Vec2& out) {
        if (!j.is_array() || j.size() != 2) return fail(where, " must be a pair [x, z]");
        return number(j[0], where + "[0]", out.x) && number(j[1], where + "[1]", out.y);
    }
    // The returned pointer refers into entry and lives no longer than the document. Null means
    // that the error has already been recorded.
    const json* key(const json& entry, const std::string& where, const char* name) {
        if (!entry.is_object()) {
            fail(where, " must be an object");
            return nullptr;
        }
        auto it = entry.find(name);
        if (it == entry.end()) {
            fail(where, std::string(" has no \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }
    bool box(const json& entry, const std::string& where, Vec2& lo, Vec2& hi) {
        // The second key is looked up only if the first exists, so b being set implies that a is
        // too.
        const json *a = key(entry, where, "min"), *b = a ? key(entry, where, "max") : nullptr;
        if (!b || !point(*a, where + ".min", lo) || !point(*b, where + ".max", hi)) return false;
        // Equal edges pass, so a box may have no width or depth.
        if (hi.x < lo.x || hi.y < lo.y) return fail(where, " has its max below its min");
        return true;
    }
    // Calls each(entry, where) for every entry of the list under name; a missing list is an empty one.
    template <class Each>
    bool list(const json& doc, const char* name, Each&& each) {
        auto it = doc.find(name);
        if (it == doc.end()) return true;
        if (!it->is_array()) return fail(std::string("\"") + name + "\"", " must be a list");
        // The index goes into the location, so a fault in the third road is reported under
        // roads[2].
        for (size_t i = 0; i < it->size(); ++i)
            if (!each((*it)[i], std::string(name) + "[" + std::to_string(i) + "]")) return false;
        return true;
    }

private:
    // Held by reference, so the name given to the constructor must outlive the reader.
    const std::string& file_;
};

// Matches the exact spelling, case included, and leaves out untouched when nothing fits.
bool kindNamed(const std::string& name, BlockKind& out) {
    static const std::pair<const char*, BlockKind> kinds[] = {
        {"buildings", BlockKind::Buildings}, {"park", BlockKind::Park}, {"plaza", BlockKind::Plaza}};
    for (const auto& [n, k] : kinds)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

}  // namespace

bool CityMap::parse(std::string_view text, const std::string& name, CityMap& out, std::string& error) {
    // The false turns exceptions off, so malformed text comes back as a discarded value to test
    // for.
    json doc = json::parse(text, nullptr, false);
    Reader r(name);
    if (doc.is_discarded()) {
        error = name + ": not valid JSON";
        return false;
    }
    CityMap map;
    // This lookup also rejects a document whose root is not an object, before the lists are
    // searched.
    const json* bounds = r.key(doc, "the map", "bounds");
    bool ok = bounds && (bounds->is_array() && bounds->size() == 4
                             ? r.number((*bounds)[0], "bounds[0]", map.boundsMin.x) &&
                                   r.number((*bounds)[1], "bounds[1]", map.boundsMin.y) &&
                                   r.number((*bounds)[2], "bounds[2]", map.boundsMax.x) &&
                                   r.number((*bounds)[3], "bounds[3]", map.boundsMax.y)
                             : r.fail("\"bounds\"", " must be [minX, minZ, maxX, maxZ]"));
    // Both sides must be longer than zero, because MapRaster divides by the extent when it scales
    // the picture and places points in it.
    if (ok && (map.boundsMax.x <= map.boundsMin.x || map.boundsMax.y <= map.boundsMin.y))
        ok = r.fail("\"bounds\"", " must have its max beyond its min");
    // Each section runs only while ok holds, so a later list can't replace an earlier error.
    ok = ok && r.list(doc, "roads", [&](const json& e, const std::string& at) {
        Road road{};
        // The keys are fetched in a chain: width being set means that a and b were found as well.
        const json *a = r.key(e, at, "a"), *b = a ? r.key(e, at, "b") : nullptr;
        const json* width = b ? r.key(e, at, "width") : nullptr;
        if (!width || !r.point(*a, at + ".a", road.a) || !r.point(*b, at + ".b", road.b) ||
            !r.number(*width, at + ".width", road.width))
            return false;
        if (road.width <= 0) return r.fail(at + ".width", " must be above 0");
        map.roads.push_back(road);
        return true;
    });
    ok = ok && r.list(doc, "blocks", [&](const json& e, const std::string& at) {
        Block block{};
        if (!r.box(e, at, block.min, block.max)) return false;
        const json* kind = r.key(e, at, "kind");
        if (!kind) return false;
        // The type is tested first because get<std::string> throws on a value that isn't a string.
        if (!kind->is_string() || !kindNamed(kind->get<std::string>(), block.kind))
            return r.fail(at + ".kind", " must be \"buildings\", \"park\" or \"plaza\"");
        map.blocks.push_back(block);
        return true;
    });
    ok = ok && r.list(doc, "buildings", [&](const json& e, const std::string& at) {
        Building building{};
        const json* height = nullptr;
        // The height is looked up only after the box has passed. Its sign is not checked; painting
        // clamps a negative height to the low colour.
        if (!r.box(e, at, building.min, building.max) || !(height = r.key(e, at, "height")) ||
            !r.number(*height, at + ".height", building.height))
            return false;
        map.buildings.push_back(building);
        return true;
    });
    if (!ok) {
        error = r.error;
        return false;
    }
    // The caller's map changes only here, so a failed parse leaves it as it was.
    out = std::move(map);
    return true;
}

std::shared_ptr<const CityMap> CityMap::loadAsset(const AssetRequest& request, std::string& error) {
    std::ifstream in(request.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto map = std::make_shared<CityMap>();
    if (!in || !parse(text.str(), request.path, *map, error)) {
        // Keeps the more exact message from parse and fills in a general one when the file could
        // not be read.
        if (error.empty()) error = request.path + ": cannot be read";
        return nullptr;
    }
    return map;
}

}  // namespace vb
