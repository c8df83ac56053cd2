#pragma once
// The scene set of assets/scenes/build.json and loading by name or build index, at the end of the
// frame or asynchronously (the file is read and checked off the main thread; entities go live on it).
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/System.h"
#include "platform/scene/SceneDoc.h"

namespace vb {

class Registry;

struct SceneEntry {
    std::string name;
    std::string file;  // relative to assets/
    int buildIndex = -1;
};

struct SceneLoadOperation {
    float progress = 0.0f;  // 0..1
    bool isDone = false;
    bool failed = false;
};

class SceneManager : public System {
public:
    explicit SceneManager(Engine& engine);
    static SceneManager& current();

    bool loadBuildList(std::string& error);  // assets/scenes/build.json
    // {"scenes": [{"name": "Boot", "file": "scenes/Boot.json", "index": 0}, ...]}
    static bool parseBuildList(std::string_view text, const std::string& shownName,
                               std::vector<SceneEntry>& out, std::string& error);
    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    const SceneEntry* byName(std::string_view name) const;
    const SceneEntry* byIndex(int buildIndex) const;
    int sceneCount() const;  // scenes with a build index

    // Deferred to the end of the current frame. A bad file stops the load with one logged line.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    // At once, outside the frame loop (start-up, tests). Returns false on a bad file.
    bool loadNow(const SceneEntry& entry);
    // Any scene file on disk (test fixtures), shown in messages as displayName.
    bool loadFileNow(const std::filesystem::path& file, const std::string& displayName);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    Event<int> sceneLoaded;  // carries the build index (-1 for scenes outside the build list)

    void beginFrame() override;

private:
    struct Pending {
        SceneEntry entry;
        std::shared_ptr<SceneLoadOperation> operation;
        std::future<std::pair<bool, std::string>> parse;
        std::shared_ptr<SceneDoc> doc;
        int64_t requestFrame = 0;
    };
    bool readDoc(const SceneEntry& entry, SceneDoc& doc, std::string& error);
    void goLive(const SceneDoc& doc, const SceneEntry& entry);
    std::shared_ptr<SceneLoadOperation> startAsync(const SceneEntry* entry, const std::string& what);
    void requestLoad(const SceneEntry* entry, const std::string& what);

    std::vector<SceneEntry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::vector<std::unique_ptr<Pending>> pending_;
};

void registerSceneTypes(Registry& registry);

}  // namespace vb
