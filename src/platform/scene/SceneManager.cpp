/*
 * Holds the list of known scenes and replaces the running scene with another. A load by name or
 * index looks up its entry and then either queues loadNow for the scene change, or reads the file
 * on another thread and lets beginFrame queue the result. All routes end in goLive, and only after
 * the file has been read into a SceneDoc without error, so a bad file leaves the running scene as
 * it was.
 */
#include "platform/scene/SceneManager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"

namespace vb {

// A missing list is not an error and leaves scenes_ empty. A list that exists but can't be used is
// logged, and start-up goes on without it.
SceneManager::SceneManager(Engine& engine) : System(engine) {
    std::string error;
    if (std::filesystem::exists(engine.options().assetsDir / "scenes" / "build.json") &&
        !loadBuildList(error))
        log(error);
}

SceneManager& SceneManager::current() {
    return *Engine::current().system<SceneManager>();
}

// Entries collect in a local list that replaces scenes_ only at the end, so any failure keeps the
// previous list. A successful call invalidates pointers handed out earlier by byName and byIndex.
bool SceneManager::loadBuildList(std::string& error) {
    auto file = engine().options().assetsDir / "scenes" / "build.json";
    const std::string shown = "assets/scenes/build.json";
    std::ifstream in(file);
    if (!in) {
        error = shown + ": cannot be read";
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        std::vector<SceneEntry> list;
        for (const auto& s : j.at("scenes")) {
            // Without an "index" the scene gets -1 and can be loaded by name only. Missing keys
            // and wrong types throw, and the catch below turns that into the error line.
            SceneEntry e{s.at("name").get<std::string>(), s.at("file").get<std::string>(),
                         s.contains("index") ? s.at("index").get<int>() : -1};
            std::string why;
            // Checked before the entry is stored, because readDoc later joins this path to the
            // assets directory as it stands. One refused path rejects the whole list.
            if (!AssetCache::isSafePath(e.file, why)) {
                error = shown + ": scene \"" + e.name + "\": " + why;
                return false;
            }
            list.push_back(std::move(e));
        }
        scenes_ = std::move(list);
    } catch (const std::exception& e) {
        error = shown + ": " + e.what();
        return false;
    }
    return true;
}

const SceneEntry* SceneManager::byName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneEntry* SceneManager::byIndex(int buildIndex) const {
    // The test for >= 0 matters because -1 marks scenes without an index; a lookup of -1 would
    // otherwise return the first of those.
    for (auto& s : scenes_)
        if (buildIndex >= 0 && s.buildIndex == buildIndex) return &s;
    return nullptr;
}

int SceneManager::sceneCount() const {
    int n = 0;
    for (auto& s : scenes_) n += s.buildIndex >= 0;
    return n;
}

// Runs on the caller's thread for loadNow but on a worker thread for startAsync, so it must not
// touch the manager's changing state.
bool SceneManager::readDoc(const SceneEntry& entry, SceneDoc& doc, std::string& error) {
    return SceneFile::read(engine().options().assetsDir / entry.file, "assets/" + entry.file, engine(), doc,
                           error);
}

// The order matters: the old scene goes first, the active name and index are set before the build
// so that code running during it sees the new scene, and listeners hear of the load once the
// entities exist.
void SceneManager::goLive(const SceneDoc& doc, const SceneEntry& entry) {
    engine().unloadScene();
    engine().markSceneLoaded();
    activeName_ = entry.name;
    activeIndex_ = entry.buildIndex;
    SceneBuilder::build(engine(), doc);
    sceneLoaded.invoke(entry.buildIndex);
}

bool SceneManager::loadNow(const SceneEntry& entry) {
    SceneDoc doc;
    std::string error;
    if (!readDoc(entry, doc, error)) {
        log(error);
        return false;
    }
    goLive(doc, entry);
    return true;
}

bool SceneManager::loadFileNow(const std::filesystem::path& file, const std::string& displayName) {
    SceneDoc doc;
    std::string error;
    if (!SceneFile::read(file, displayName, engine(), doc, error)) {
        log(error);
        return false;
    }
    // Such a scene has no entry in the build list, so it goes live under its display name with
    // index -1.
    goLive(doc, {displayName, displayName, -1});
    return true;
}

void SceneManager::requestLoad(const SceneEntry* entry, const std::string& what) {
    if (!entry) {
        log("Scene " + what + " is not in assets/scenes/build.json; nothing loaded");
        return;
    }
    // The callback runs later, when a reload of the build list may have replaced the entry behind
    // the pointer, so it keeps a copy.
    SceneEntry copy = *entry;
    engine().requestSceneChange([this, copy] { loadNow(copy); });
}

void SceneManager::loadScene(std::string_view name) {
    requestLoad(byName(name), "\"" + std::string(name) + "\"");
}
void SceneManager::loadScene(int buildIndex) {
    requestLoad(byIndex(buildIndex), std::to_string(buildIndex));
}

// The caller gets an operation in every case; for an unknown scene it is already done and failed,
// so a loop waiting on isDone ends.
std::shared_ptr<SceneLoadOperation> SceneManager::startAsync(const SceneEntry* entry,
                                                             const std::string& what) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (!entry) {
        log("Scene " + what + " is not in assets/scenes/build.json; nothing loaded");
        op->failed = op->isDone = true;
        return op;
    }
    auto p = std::make_unique<Pending>();
    p->entry = *entry;
    p->operation = op;
    p->doc = std::make_shared<SceneDoc>();
    p->requestFrame = engine().clock().frameCount;
    auto doc = p->doc;
    SceneEntry copy = *entry;
    // launch::async forces a separate thread; the default policy could put the read off until
    // get() on the main thread. Capturing this works because a future from std::async waits in its
    // destructor, so destroying pending_ waits for the worker.
    p->parse = std::async(std::launch::async, [this, doc, copy] {
        std::string error;
        bool ok = readDoc(copy, *doc, error);
        return std::make_pair(ok, error);
    });
    pending_.push_back(std::move(p));
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return startAsync(byName(name), "\"" + std::string(name) + "\"");
}
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    return startAsync(byIndex(buildIndex), std::to_string(buildIndex));
}

void SceneManager::beginFrame() {
    // A load goes live at the end of the frame after its request, whatever the parser thread's speed,
    // so runs repeat frame for frame.
    for (auto& p : pending_) {
        // A request made in frame 5 is picked up when frame 6 begins, not before.
        if (p->requestFrame >= engine().clock().frameCount || !p->parse.valid()) continue;
        // Blocks if the worker is still reading. It also leaves the future invalid, which marks
        // the entry for removal below.
        auto [ok, error] = p->parse.get();
        if (!ok) {
            log(error);
            p->operation->failed = p->operation->isDone = true;
            continue;
        }
        p->operation->progress = 0.9f;
        // The callback needs its own copies because the Pending entry is erased at the end of this
        // function.
        std::shared_ptr<SceneDoc> doc = p->doc;
        SceneEntry entry = p->entry;
        auto op = p->operation;
        engine().requestSceneChange([this, doc, entry, op] {
            goLive(*doc, entry);
            op->progress = 1.0f;
            op->isDone = true;
        });
    }
    std::erase_if(pending_, [](const std::unique_ptr<Pending>& p) { return !p->parse.valid(); });
}

void registerSceneTypes(Registry& registry) {
    registry.system<SceneManager>();
}

}  // namespace vb
