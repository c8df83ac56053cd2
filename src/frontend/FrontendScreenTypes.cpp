/*
 * Makes the front end's screens, stores and loaders known to the registry through one entry point,
 * registerFrontendScreenTypes. It first brings in the types these components build on, then adds
 * the two enumerations, then the components in three groups. The groups only keep the lists
 * readable; all of them write to the registry the caller passes in, and nothing is stored here.
 */
#include "frontend/FrontendScreenTypes.h"

#include "frontend/AlertBox.h"
#include "frontend/CategoryItem.h"
#include "frontend/EnableDisablePanel.h"
#include "frontend/FrontendTypes.h"
#include "frontend/GameStoreManager.h"
#include "frontend/ItemGameLevel.h"
#include "frontend/LoadNewSceneStart.h"
#include "frontend/Loading.h"
#include "frontend/MainMenu.h"
#include "frontend/PlayerSelection.h"
#include "frontend/PurchaseType.h"
#include "frontend/Rotate.h"
#include "frontend/SceneLoading.h"
#include "frontend/Settings.h"
#include "frontend/Shopping.h"
#include "frontend/ShowcaseGrid.h"
#include "frontend/Statististics.h"
#include "frontend/UIBaseScreen.h"
#include "frontend/UIBlinkingEffect.h"
#include "frontend/UIController.h"
#include "frontend/UILevelSelection.h"
#include "frontend/UILoading.h"
#include "frontend/UIMain.h"
#include "frontend/UISetting.h"
#include "frontend/UIStore.h"
#include "frontend/UIStoreSubCategory.h"
#include "frontend/WeaponItem.h"
#include "frontend/WeaponStore.h"
#include "frontend/repeatBackground.h"
#include "platform/os/OsServices.h"
#include "platform/render/RenderSystem.h"

namespace {
// The unnamed namespace keeps this apart from the function of the same name in FrontendTypes.cpp,
// which registers a different set of enumerations.
void registerEnums(vb::Registry& registry) {
    // Names and numbers are paired by hand, so a change to the values of either enum has to be
    // repeated here.
    registry.enumeration<PurchaseType>("PurchaseType", {{"Cash", 0}, {"Gold", 1}});
    registry.enumeration<Rotate::Axis>("Rotate.Axis", {{"X_axis", 0}, {"Y_axis", 1}, {"Z_axis", 2}});
}

// Stat screens, the navigation main menu and its small helpers.
void registerMenus(vb::Registry& registry) {
    registry.add<UIBaseScreen>();
    registry.add<MainMenu>();
    registry.add<Statististics>();
    registry.add<Settings>();
    registry.add<UIMain>();
    registry.add<AlertBox>();
    registry.add<UIController>();
    registry.add<EnableDisablePanel>();
    registry.add<ShowcaseGrid>();
}

// The character, weapon and category stores.
void registerStores(vb::Registry& registry) {
    // Nothing in these lists is picked up automatically: a new store component needs its own add
    // line, as does a new menu or loader in its group.
    registry.add<Shopping>();
    registry.add<PlayerSelection>();
    registry.add<WeaponItem>();
    registry.add<WeaponStore>();
    registry.add<CategoryItem>();
    registry.add<UIStoreSubCategory>();
    registry.add<UIStore>();
    registry.add<GameStoreManager>();
}

// Level selection, the loaders, settings and the decorations.
void registerLoadingAndSettings(vb::Registry& registry) {
    registry.add<ItemGameLevel>();
    registry.add<UILevelSelection>();
    registry.add<UILoading>();
    registry.add<SceneLoading>();
    registry.add<Loading>();
    registry.add<LoadNewSceneStart>();
    registry.add<UISetting>();
    registry.add<repeatBackground>();
    registry.add<Rotate>();
    registry.add<UIBlinkingEffect>();
}
}  // namespace

void registerFrontendScreenTypes(vb::Registry& registry) {
    registerFrontendTypes(registry);  // the screen service the screens talk to; registering twice is harmless
    vb::registerOsTypes(registry);
    vb::registerRenderTypes(registry);
    registerEnums(registry);
    registerMenus(registry);
    registerStores(registry);
    registerLoadingAndSettings(registry);
}
