#pragma once
// Whether a store item can also be had for rewarded videos; carried with each item for later use.
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"

struct WatchVideoAttributes {
    bool isItemAvaiableOnRewardedVideo = false;
    int totalVideosCount = 0;

    static void describe(vb::RecordInfo<WatchVideoAttributes>& r) {
        r.field("isItemAvaiableOnRewardedVideo", &WatchVideoAttributes::isItemAvaiableOnRewardedVideo)
            .field("totalVideosCount", &WatchVideoAttributes::totalVideosCount);
    }
};
