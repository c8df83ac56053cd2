#pragma once
// One level of the super hero mode. Its name is shown and is also its unlock key (1 = unlocked), so it
// reads "Level " followed by its number, the key the hero mode unlocks.
#include <string>

#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct LevelItem {
    std::string lvl_name;
    vb::Asset<vb::Sprite> lvl_Image;
    int lvl_Index = 0;  // 1-based level number

    static void describe(vb::RecordInfo<LevelItem>& r) {
        r.field("lvl_name", &LevelItem::lvl_name)
            .field("lvl_Image", &LevelItem::lvl_Image)
            .field("lvl_Index", &LevelItem::lvl_Index);
    }
};
