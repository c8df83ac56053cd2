/*
 * Shows one level's name, icon, lock and selection mark, and passes a click on to the level
 * selection. The click is wired in onCreate, while InitLevel supplies the level and the manager,
 * so a click without a manager gets no further than PlayButtonSound.
 */
#include "frontend/ItemGameLevel.h"

#include "frontend/FrontendWidgets.h"
#include "frontend/UILevelSelection.h"
#include "platform/core/TypeInfo.h"
#include "state/GameConfiguration.h"

void ItemGameLevel::describe(vb::TypeInfo<ItemGameLevel>& t) {
    t.field("btn_Level", &ItemGameLevel::btn_Level)
        .field("img_Icon", &ItemGameLevel::img_Icon)
        .field("img_Selected", &ItemGameLevel::img_Selected)
        .field("txt_LevelName", &ItemGameLevel::txt_LevelName)
        .field("pnl_Locked", &ItemGameLevel::pnl_Locked)
        .method("SetImageSelected", &ItemGameLevel::SetImageSelected)
        .method("OnLevel", &ItemGameLevel::OnLevel);
}

void ItemGameLevel::onCreate() {
    frontend::onClick(btn_Level, this, &ItemGameLevel::OnLevel);
}

void ItemGameLevel::InitLevel(const LevelItem& item, UILevelSelection* manager) {
    level = item;
    myManager = manager;
    frontend::setSprite(img_Icon, item.lvl_Image);
    frontend::setText(txt_LevelName, item.lvl_name);
    // This must come before the unlock key is read below: on a first visit nothing has been stored
    // for level 1, and without this write its button would stay locked.
    if (item.lvl_Index == 1)
        GameConfiguration::SetIntegerGameKeyValue(item.lvl_name, 1);  // level 1 is always open
    SetImageSelected(GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameSelectedlevel) ==
                     item.lvl_Index);
    bool open = GameConfiguration::GetIntegerGameKeyValue(item.lvl_name) == 1;
    frontend::setInteractable(btn_Level, open);
    frontend::setActive(pnl_Locked, !open);
}

void ItemGameLevel::SetImageSelected(bool val) {
    frontend::setWidgetActive(img_Selected, val);
}

void ItemGameLevel::OnLevel() {
    GameConfiguration::PlayButtonSound();
    if (UILevelSelection* manager = myManager.get()) manager->InitLevelItem(this);
}
