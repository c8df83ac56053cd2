/*
 * Builds one button per entry in levels and keeps the chosen level in the game configuration. Each
 * button is given this component along with its level, and InitLevelItem moves the highlight and
 * stores the choice. OnNext then leaves through the loading screen, which it both shows and
 * starts.
 */
#include "frontend/UILevelSelection.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/UILoading.h"
#include "frontend/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/scene/SceneBuilder.h"
#include "state/GameConfiguration.h"

namespace {
constexpr float kFadeTime = 0.15f;
}

void UILevelSelection::describe(vb::TypeInfo<UILevelSelection>& t) {
    t.field("levels", &UILevelSelection::levels)
        .field("item_Level", &UILevelSelection::item_Level)
        .field("pnl_LevelShowCase", &UILevelSelection::pnl_LevelShowCase)
        .field("btn_Next", &UILevelSelection::btn_Next)
        .method("OnNext", &UILevelSelection::OnNext);
}

void UILevelSelection::onCreate() {
    frontend::onClick(btn_Next, this, &UILevelSelection::OnNext);
}

void UILevelSelection::onFirstRun() {
    // Done before the list is built, so a choice stored on an earlier visit does not carry over.
    GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel, 1);
    InitLevelSelection();
}

void UILevelSelection::InitLevelSelection() {
    for (const LevelItem& item : levels) {
        vb::Entity* copy = vb::instantiate(item_Level, pnl_LevelShowCase.get());
        ItemGameLevel* button = copy ? copy->getComponent<ItemGameLevel>() : nullptr;
        if (!button) {
            vb::log("UILevelSelection on \"" + entity().name() + "\": item_Level " +
                    (copy ? "has no ItemGameLevel" : "is not set") + "; \"" + item.lvl_name +
                    "\" not listed");
            // The copy is already in the scene under the showcase, so one without an ItemGameLevel
            // is destroyed, not left there as a dead entry.
            if (copy) vb::destroy(*copy);
            continue;
        }
        ref_levels.emplace_back(button);
        button->InitLevel(item, this);
    }
}

void UILevelSelection::InitLevelItem(ItemGameLevel* lv) {
    // Clearing every button first keeps at most one highlighted, without having to remember the
    // previous one. Entries whose button has gone are skipped.
    for (const vb::Ref<ItemGameLevel>& ref : ref_levels)
        if (ItemGameLevel* item = ref.get()) item->SetImageSelected(false);
    // A null argument clears the highlight but leaves the stored level as it was.
    if (!lv) return;
    lv->SetImageSelected(true);
    GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel, lv->level.lvl_Index);
    vb::log(std::to_string(GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel)));
}

void UILevelSelection::OnNext() {
    UIManager* screens = UIManager::Instance();
    if (screens)
        if (FadeInOut* overlay = screens->wsFade.get()) overlay->SetAlpha(1.0f, kFadeTime);
    // Has to come before StartInScene, which looks for an active loading screen. Without a manager
    // the switch is skipped, yet the loading is still attempted.
    if (screens) screens->GoToScreen(UIScreenType::Loading);
    UILoading::StartInScene(engine());
    GameConfiguration::PlayButtonSound();
}
