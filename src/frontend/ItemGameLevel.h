#pragma once
// One level button of the level selection: usable once its level is unlocked, marked while it is the
// chosen level.
#include "frontend/LevelItem.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class UILevelSelection;

class ItemGameLevel : public vb::Component {
public:
    static void describe(vb::TypeInfo<ItemGameLevel>& t);

    LevelItem level;
    vb::Ref<vb::Button> btn_Level;
    vb::Ref<vb::Image> img_Icon;
    vb::Ref<vb::Image> img_Selected;  // the selection mark
    vb::Ref<vb::Entity> pnl_Locked;   // shown over a level not yet open
    vb::Ref<vb::Text> txt_LevelName;
    vb::Ref<UILevelSelection> myManager;

    void InitLevel(const LevelItem& item, UILevelSelection* manager);
    void SetImageSelected(bool val);
    void OnLevel();

    void onCreate() override;
};
