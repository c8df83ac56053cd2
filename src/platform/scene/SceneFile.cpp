/*
 * Reads scene and template files into a SceneDoc and turns down malformed ones with a message
 * naming the place. read() loads the bytes and parse() checks them in stages: size and nesting,
 * JSON syntax and duplicate keys, then the Reader. The Reader first adds all entities, expanding
 * template instances in place, then links parents, and last checks field values, since both
 * parents and values may name entities further down the list. Its methods share the growing
 * document and the error text, and the first false ends the reading.
 */
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/scene/DocContext.h"
#include "platform/scene/Template.h"

namespace vb {

namespace {

using json = nlohmann::json;

// Counted before parsing, so a hostile file never reaches the parser's recursion.
bool nestingWithin(std::string_view text, int maxDepth) {
    // Brackets inside strings do not count, so quotes and escapes are followed too: {"a":"[["} has
    // depth 1.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is passed over, so \" does not end the string.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) return false;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return true;
}

// The JSON library keeps the last of two equal keys; a scene object with one twice is a mistake. The
// library's own tree builder does the work, this only watches the keys go by.
class DuplicateKeyWatch : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    DuplicateKeyWatch(json& root, std::string& duplicate)
        : json_sax_dom_parser(root, true), duplicate_(duplicate) {}

    bool start_object(std::size_t size) {
        open_.emplace_back();
        return json_sax_dom_parser::start_object(size);
    }
    bool end_object() {
        open_.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool key(string_t& name) {
        // Only the innermost object's names are compared: {"a":{"a":1}} passes, {"a":1,"a":2} does
        // not. The first repeat is kept and parsing goes on.
        if (duplicate_.empty() && !open_.back().insert(name).second)
            duplicate_ = "key \"" + name + "\" appears twice in one object";
        return json_sax_dom_parser::key(name);
    }

private:
    // One set of names per object still open, innermost last.
    std::vector<std::set<std::string>> open_;
    std::string& duplicate_;
};

json parseRejectingDuplicates(std::string_view text, std::string& duplicate) {
    json root;
    DuplicateKeyWatch watch(root, duplicate);
    // The result needs no look here: the watch is built to throw on bad JSON, which parse()
    // catches.
    json::sax_parse(text, &watch);
    return root;
}

// Needs an object, as key() throws on other kinds; both callers check that first. On failure
// unknown holds the first key not allowed.
bool onlyKeys(const json& j, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok |= it.key() == a;
        if (!ok) {
            unknown = it.key();
            return false;
        }
    }
    return true;
}

// Fills doc_ from the entities list. Call entity() for each item, then linkParents(), then
// checkValues(). A step that fails sets error_ and returns false, so a caller only has to pass the
// false on.
class Reader {
public:
    Reader(Engine& engine, SceneDoc& doc, std::string& error) : engine_(engine), doc_(doc), error_(error) {}

    bool entity(const json& j, size_t index);
    bool linkParents();
    bool checkValues();
    bool checkDepths();
    // Asked before anything is added: 1 for a plain entity, the template's full count for an
    // instance. Reaching the limit exactly is allowed. This bounds templates that contain
    // templates, whose sizes multiply.
    bool roomFor(const std::string& id, size_t more) {
        if (doc_.entities.size() + more <= SceneFile::kMaxEntities) return true;
        return fail(at(id),
                    "the file expands to more than " + std::to_string(SceneFile::kMaxEntities) + " entities");
    }

private:
    bool fail(const std::string& where, const std::string& why) {
        error_ = doc_.file + ": " + where + why;
        return false;
    }
    static std::string at(const std::string& id) { return "entity \"" + id + "\": "; }
    static std::string at(const std::string& id, const std::string& type) {
        return "entity \"" + id + "\", component \"" + type + "\": ";
    }
    static std::string at(const std::string& id, const std::string& type, const std::string& field) {
        return "entity \"" + id + "\", component \"" + type + "\", field \"" + field + "\": ";
    }
    bool common(const json& j, EntitySpec& spec);
    bool components(const json& list, EntitySpec& spec);
    bool expand(const std::string& id, const SceneDoc& t, int& scopeOfInstance);
    bool overrides(const json& j, const std::string& id, int instanceScope);

    Engine& engine_;
    SceneDoc& doc_;
    std::string& error_;
    // Kept until all entities are read, because a parent may be listed after its child.
    std::vector<std::pair<int, std::string>> parentIds_;  // entity index, "#id" in the file
};

// Adds one list item to the document, either as a single entity or as a whole expanded template.
// Messages use the item's index until there is an id to name.
bool Reader::entity(const json& j, size_t index) {
    std::string where = "entity " + std::to_string(index) + ": ";
    if (!j.is_object()) return fail(where, "expected an object");
    if (!j.contains("id") || !j["id"].is_string() || j["id"].get_ref<const std::string&>().empty())
        return fail(where, "needs a string \"id\"");
    std::string id = j["id"].get<std::string>();
    // The slash is kept for template parts: part "bulb" of instance "hall" becomes "hall/bulb",
    // which a plain id must not collide with.
    if (id.find('/') != std::string::npos) return fail(at(id), "an id may not contain \"/\"");
    if (std::any_of(id.begin(), id.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        return fail(where, "an id may not contain control characters");
    if (doc_.byId.count(id)) return fail(at(id), "id used twice in this file");
    std::string unknown;
    if (!onlyKeys(j,
                  {"id", "name", "tag", "layer", "active", "parent", "position", "rotation", "scale",
                   "components", "template", "overrides"},
                  unknown))
        return fail(at(id), "unknown key \"" + unknown + "\"");

    // Stays -1 for a plain entity, whose overrides are refused below, so overrides() always gets a
    // real scope.
    int instanceScope = -1;
    if (j.contains("template")) {
        if (!j["template"].is_string()) return fail(at(id), "\"template\" must be an asset path");
        std::string why;
        Asset<Template> t = engine_.assets().load<Template>(j["template"].get<std::string>(), why);
        if (!t) return fail(at(id), why);
        if (!expand(id, t->doc, instanceScope)) return false;
    } else {
        if (j.contains("overrides")) return fail(at(id), "\"overrides\" belongs to a template instance");
        if (!roomFor(id, 1)) return false;
        EntitySpec spec;
        spec.id = id;
        spec.name = id;
        doc_.byId[id] = static_cast<int>(doc_.entities.size());
        doc_.entities.push_back(std::move(spec));
    }
    // For an instance this is the template's root, which expand() gives the plain id, so the keys
    // below change the copy's root.
    int self = doc_.find(id);
    if (!common(j, doc_.entities[self])) return false;
    if (j.contains("parent")) {
        if (!j["parent"].is_null()) {
            if (!j["parent"].is_string()) return fail(at(id), "\"parent\" must be \"#id\"");
            parentIds_.emplace_back(self, j["parent"].get<std::string>());
        }
    }
    // Components listed here are added after the template's own, and before the overrides, which
    // can therefore reach them too.
    if (j.contains("components") && !components(j["components"], doc_.entities[self])) return false;
    if (j.contains("overrides") && !overrides(j["overrides"], id, instanceScope)) return false;
    return true;
}

bool Reader::common(const json& j, EntitySpec& spec) {
    DocContext ctx(engine_, doc_);
    auto field = [&](const char* key, auto& value) {
        // A missing key keeps the value already there: the default, or the template's for an
        // instance.
        if (!j.contains(key)) return true;
        if (codec::read(j[key], value, ctx)) return true;
        return fail(at(spec.id), std::string("\"") + key + "\": " + ctx.error);
    };
    if (!field("name", spec.name) || !field("tag", spec.tag) || !field("active", spec.active) ||
        !field("position", spec.position) || !field("rotation", spec.rotation) || !field("scale", spec.scale))
        return false;
    if (j.contains("layer")) {
        const json& l = j["layer"];
        if (l.is_string()) {
            spec.layer = engine_.layers().layer(l.get<std::string>());
            if (spec.layer < 0) return fail(at(spec.id), "no layer named \"" + l.get<std::string>() + "\"");
        } else if (!codec::read(l, spec.layer, ctx) || spec.layer < 0 || spec.layer >= Layers::kCount) {
            return fail(at(spec.id), "\"layer\" must be a layer name or 0..31");
        }
    }
    return true;
}

bool Reader::components(const json& list, EntitySpec& spec) {
    if (!list.is_array()) return fail(at(spec.id), "\"components\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            return fail(at(spec.id), "component " + std::to_string(i) + " needs a string \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeDesc* type = engine_.registry().find(typeName);
        if (!type) return fail(at(spec.id, typeName), "unknown component type");
        // SceneBuilder calls create for each component, so a type without one is refused already
        // here.
        if (!type->create) return fail(at(spec.id, typeName), "this type cannot be placed in a scene");
        ComponentSpec cs;
        cs.type = type;
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (!it.value().is_boolean())
                    return fail(at(spec.id, typeName), "\"enabled\" must be true or false");
                cs.enabled = it.value().get<bool>();
                continue;
            }
            const FieldDesc* f = type->field(it.key());
            if (!f) return fail(at(spec.id, typeName, it.key()), "unknown field");
            // Stored as raw JSON and read later, since it may name an entity not yet added. Scope
            // 0 means its ids are this file's.
            cs.fields.push_back({f, it.value(), 0});
        }
        spec.components.push_back(std::move(cs));
    }
    return true;
}

// Copies the template's entities and id tables to the end of the document and shifts their
// indexes. Say the document has 3 entities and 1 scope, and instance "hall" uses a template with
// root "lamp" and child "bulb": base is 3 and scopeBase 1, the ids become "hall" and "hall/bulb",
// the child's parent 0 becomes 3, and scope 0 in its values becomes 1.
bool Reader::expand(const std::string& id, const SceneDoc& t, int& instanceScope) {
    if (!roomFor(id, t.entities.size())) return false;
    int base = static_cast<int>(doc_.entities.size());
    int scopeBase = static_cast<int>(doc_.scopes.size());
    std::vector<std::string> newIds;
    for (size_t k = 0; k < t.entities.size(); ++k)
        newIds.push_back(k == 0 ? id : id + "/" + t.entities[k].id);
    for (const auto& scope : t.scopes) {
        (void)scope;
        doc_.scopes.emplace_back();
    }
    // The template's file scope: each entity id in it, mapped to the new one.
    for (size_t k = 0; k < t.entities.size(); ++k) doc_.scopes[scopeBase][t.entities[k].id] = newIds[k];
    // Scopes of instances nested in the template need their targets renamed: "arm/bulb" in the
    // template turns into "hall/arm/bulb".
    for (size_t s = 1; s < t.scopes.size(); ++s)
        for (auto& [local, target] : t.scopes[s]) doc_.scopes[scopeBase + s][local] = newIds[t.find(target)];
    for (size_t k = 0; k < t.entities.size(); ++k) {
        // A copy, as the loaded template itself must stay unchanged.
        EntitySpec spec = t.entities[k];
        spec.id = newIds[k];
        if (spec.parent >= 0) spec.parent += base;
        for (auto& c : spec.components)
            for (auto& f : c.fields) f.scope += scopeBase;
        doc_.byId[spec.id] = base + static_cast<int>(k);
        doc_.entities.push_back(std::move(spec));
    }
    instanceScope = scopeBase;
    return true;
}

bool Reader::overrides(const json& j, const std::string& id, int instanceScope) {
    if (!j.is_object()) return fail(at(id), "\"overrides\" must be an object of template entity ids");
    for (auto e = j.begin(); e != j.end(); ++e) {
        // Keys are the template's own ids, translated through the instance's scope.
        int target = doc_.resolve(instanceScope, e.key());
        if (target < 0) return fail(at(id), "the template has no entity \"" + e.key() + "\"");
        EntitySpec& spec = doc_.entities[target];
        if (!e.value().is_object()) return fail(at(spec.id), "overrides must map component types to fields");
        for (auto c = e.value().begin(); c != e.value().end(); ++c) {
            ComponentSpec* cs = nullptr;
            // With two components of one type, the first in the list takes the override.
            for (auto& candidate : spec.components)
                if (candidate.type->name == c.key()) {
                    cs = &candidate;
                    break;
                }
            if (!cs) return fail(at(spec.id, c.key()), "the template entity has no such component");
            if (!c.value().is_object())
                return fail(at(spec.id, c.key()), "overrides must be an object of fields");
            for (auto f = c.value().begin(); f != c.value().end(); ++f) {
                const FieldDesc* field = cs->type->field(f.key());
                if (!field) return fail(at(spec.id, c.key(), f.key()), "unknown field");
                // Removes the template's value so the field has one value only; the new one gets
                // scope 0 because its ids are written in this file.
                std::erase_if(cs->fields, [&](const FieldValue& v) { return v.field == field; });
                cs->fields.push_back({field, f.value(), 0});
            }
        }
    }
    return true;
}

bool Reader::linkParents() {
    for (auto& [child, ref] : parentIds_) {
        const std::string& id = doc_.entities[child].id;
        if (ref.size() < 2 || ref[0] != '#') return fail(at(id), "\"parent\" must be \"#id\"");
        // Looks among document ids, so a part such as "#hall/bulb" can be a parent as well.
        int parent = doc_.find(ref.substr(1));
        if (parent < 0) return fail(at(id), "no entity with id \"" + ref.substr(1) + "\" in this file");
        doc_.entities[child].parent = parent;
    }
    return checkDepths();
}

// One walk up from each entity, stopping at the first ancestor already measured, keeps this linear in
// the number of entities however deep the chains are.
bool Reader::checkDepths() {
    // Both are negative, so they cannot be mistaken for a measured depth, which starts at 1.
    constexpr int kUnseen = -1, kOnPath = -2;
    std::vector<int> depth(doc_.entities.size(), kUnseen);
    std::vector<int> path;
    for (size_t i = 0; i < doc_.entities.size(); ++i) {
        path.clear();
        int e = static_cast<int>(i);
        while (e >= 0 && depth[e] == kUnseen) {
            depth[e] = kOnPath;
            path.push_back(e);
            e = doc_.entities[e].parent;
        }
        // Meeting an entity of the current walk again means a loop, an entity that is its own
        // parent included.
        if (e >= 0 && depth[e] == kOnPath) return fail(at(doc_.entities[e].id), "parents form a cycle");
        int d = e >= 0 ? depth[e] : 0;
        // The path runs from child to ancestor, so depths are given out backwards: for c under b
        // under a, a gets 1, b 2 and c 3.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            depth[*it] = ++d;
            if (d > SceneFile::kMaxHierarchyDepth)
                return fail(
                    at(doc_.entities[*it].id),
                    "parents nest deeper than " + std::to_string(SceneFile::kMaxHierarchyDepth) + " levels");
        }
    }
    return true;
}

bool Reader::checkValues() {
    DocContext ctx(engine_, doc_);
    for (const auto& spec : doc_.entities)
        for (const auto& c : spec.components)
            for (const auto& f : c.fields) {
                ctx.scope = f.scope;
                // Null as the target means check only; SceneBuilder makes the same call with the
                // live component.
                if (!f.field->read(f.value, ctx, nullptr))
                    return fail(at(spec.id, c.type->name, f.field->name), ctx.error);
            }
    return true;
}

}  // namespace

bool SceneFile::parse(std::string_view text, const std::string& displayName, Engine& engine, SceneDoc& out,
                      std::string& error) {
    // Starts empty, but after a failure out may hold part of the file.
    out = SceneDoc{};
    out.file = displayName;
    auto fail = [&](const std::string& why) {
        error = displayName + ": " + why;
        return false;
    };
    if (text.size() > kMaxBytes)
        return fail("file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    if (!nestingWithin(text, kMaxDepth))
        return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return fail("a NUL byte at offset " + std::to_string(nul));
    json root;
    std::string duplicate;
    try {
        root = parseRejectingDuplicates(text, duplicate);
    } catch (const std::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
    // Reported after a full parse, so a syntax error takes precedence.
    if (!duplicate.empty()) return fail(duplicate);
    std::string unknown;
    if (!root.is_object()) return fail("expected an object with an \"entities\" list");
    if (!onlyKeys(root, {"entities", "name"}, unknown)) return fail("unknown key \"" + unknown + "\"");
    if (!root.contains("entities") || !root["entities"].is_array()) return fail("needs an \"entities\" list");
    try {
        Reader reader(engine, out, error);
        const json& list = root["entities"];
        for (size_t i = 0; i < list.size(); ++i)
            if (!reader.entity(list[i], i)) return false;
        return reader.linkParents() && reader.checkValues();
    } catch (const std::exception& e) {
        // Values the readers did not expect (out of range, wrong kinds deep inside) end up here.
        return fail(std::string("bad value: ") + e.what());
    }
}

bool SceneFile::read(const std::filesystem::path& file, const std::string& displayName, Engine& engine,
                     SceneDoc& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = displayName + ": cannot be read";
        return false;
    }
    // Checked before loading, so an oversized file is not pulled into memory; parse() checks again
    // for text from elsewhere.
    if (size > kMaxBytes) {
        error = displayName + ": file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Also catches a failed open. An empty file passes, since the fail bit lands on text, and is
    // then refused as invalid JSON.
    if (!in) {
        error = displayName + ": cannot be read";
        return false;
    }
    return parse(text.str(), displayName, engine, out, error);
}

}  // namespace vb
