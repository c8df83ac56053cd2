#pragma once
// A button on a screen and the screen it leads to.
#include "frontend/UITypes.h"
#include "platform/core/Codec.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"

struct NavigationPair {
    vb::Ref<vb::Button> button;
    UIScreenType screen = UIScreenType::MainMenu;

    static void describe(vb::RecordInfo<NavigationPair>& r) {
        r.field("button", &NavigationPair::button).field("screen", &NavigationPair::screen);
    }
};
