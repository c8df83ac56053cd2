/*
 * Registers the types behind screen navigation and popups. Game state and interface types go in
 * first, then the enumerations, then the components. registerFrontendScreenTypes calls this before
 * adding its own types, so these are in place by the time the individual screens are registered.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/FadeInOut.h"
#include "frontend/UIElementAnimationController.h"
#include "frontend/UIGamepadNavigation.h"
#include "frontend/UIManager.h"
#include "frontend/UIPopup.h"
#include "frontend/UIScreen.h"
#include "platform/ui/UiSystem.h"
#include "state/StateTypes.h"

namespace {
void registerEnums(vb::Registry& registry) {
    // The numbers are written out beside the names and do not follow the enum by themselves. If a
    // new screen type moved Loading from 4 to 5, this table would have to change with it.
    registry.enumeration<UIScreenType>("UIScreenType", {{"MainMenu", 0},
                                                        {"Settings", 1},
                                                        {"LevelSelection", 2},
                                                        {"WeaponSelection", 3},
                                                        {"Loading", 4},
                                                        {"Store", 5}});
    registry.enumeration<UIPopupType>("UIPopupType",
                                      {{"OneButtonPopup", 0}, {"TwoButtonPopup", 1}, {"LoadingPopup", 2}});
    registry.enumeration<PopupInEffects>("PopupInEffects",
                                         {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}});
}

// Screen navigation and the popup service.
void registerNavigation(vb::Registry& registry) {
    registry.add<FadeInOut>();
    registry.add<UIElementAnimationController>();
    registry.add<UIPopup>();
    registry.add<UIScreen>();
    registry.add<UIManager>();
    registry.add<UIGamepadNavigation>();
}
}  // namespace

void registerFrontendTypes(vb::Registry& registry) {
    registerStateTypes(registry);
    vb::registerUiTypes(registry);
    registerEnums(registry);
    registerNavigation(registry);
}
