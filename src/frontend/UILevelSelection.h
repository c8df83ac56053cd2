#pragma once
// The super hero mode's level selection: one button per level, level 1 chosen on every visit, and a
// next button that goes on through the loading screen. The chosen level is kept under "SelectedLevel".
#include <vector>

#include "frontend/ItemGameLevel.h"
#include "frontend/LevelItem.h"
#include "platform/core/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"

class UILevelSelection : public vb::Component {
public:
    static void describe(vb::TypeInfo<UILevelSelection>& t);

    std::vector<LevelItem> levels;
    vb::Asset<vb::Template> item_Level;  // carries an ItemGameLevel
    vb::Ref<vb::Entity> pnl_LevelShowCase;
    vb::Ref<vb::Button> btn_Next;
    std::vector<vb::Ref<ItemGameLevel>> ref_levels;

    void InitLevelSelection();
    void InitLevelItem(ItemGameLevel* lv);
    void OnNext();

    void onCreate() override;
    void onFirstRun() override;
};
