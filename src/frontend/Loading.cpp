/*
 * Both levelName overloads keep the started load in a, which onFrame polls; while a is empty, a
 * frame does nothing.
 */
#include "frontend/Loading.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/TypeInfo.h"

void Loading::describe(vb::TypeInfo<Loading>& t) {
    t.field("bar", &Loading::bar)
        .method("levelName", &Loading::levelNameByName)
        .method("levelNameByIndex", &Loading::levelNameByIndex);
}

void Loading::levelName(const std::string& levelName) {
    a = vb::SceneManager::current().loadSceneAsync(levelName);
}

void Loading::levelName(int levelNo) {
    a = vb::SceneManager::current().loadSceneAsync(levelNo);
}

void Loading::onFrame() {
    if (!a) return;
    frontend::setFill(bar, a->progress);
    if (a->isDone) {
        // Emptied before the entity goes, so a further onFrame would stop at its first check.
        a.reset();
        vb::destroy(entity());
    }
}
