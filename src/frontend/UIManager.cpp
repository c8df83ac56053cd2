/*
 * Runs the front end's screens, shared popup and balance header from the components found under
 * the screen root. Start-up fills a table of screens by type and picks the visible one as active.
 * Going forward pushes the active screen on the history and going back pops it; in both cases the
 * new screen is shown only when the old one's Hide reports back, and activeScreen changes at that
 * point. Popups raise and lower a dimmer with them. Header texts are copies of the stored
 * balances, so UpdateValues has to follow a change.
 */
#include "frontend/UIManager.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/Input.h"
#include "state/GameConfiguration.h"

namespace {
constexpr float kDimTime = 0.15f;
constexpr int kDeveloperBonus = 1000000;
constexpr const char* kStoreType = "UIStore";
constexpr const char* kStoreCategoryMethod = "GotoCategory";
}  // namespace

// The switch has no default, so a compiler can warn when a new screen type is not handled. The
// final return serves numbers outside the enum, which can arrive through the by-value methods.
const char* screenTypeName(UIScreenType type) {
    switch (type) {
        case UIScreenType::MainMenu:
            return "MainMenu";
        case UIScreenType::Settings:
            return "Settings";
        case UIScreenType::LevelSelection:
            return "LevelSelection";
        case UIScreenType::WeaponSelection:
            return "WeaponSelection";
        case UIScreenType::Loading:
            return "Loading";
        case UIScreenType::Store:
            return "Store";
    }
    return "Unknown";
}

void UIManager::describe(vb::TypeInfo<UIManager>& t) {
    // The three screen methods are registered through wrappers that take a plain int and cast it
    // to the screen type. A number with no screen behind it ends in the log line of ShowScreen, or
    // is ignored by HideScreen.
    t.field("btn_Cash", &UIManager::btn_Cash)
        .field("btn_Gold", &UIManager::btn_Gold)
        .field("txt_CashValue", &UIManager::txt_CashValue)
        .field("txt_GoldValue", &UIManager::txt_GoldValue)
        .field("wsFade", &UIManager::wsFade)
        .method("GoToScreen", &UIManager::goToScreenByValue)
        .method("ShowScreen", &UIManager::showScreenByValue)
        .method("HideScreen", &UIManager::hideScreenByValue)
        .method("GoBack", &UIManager::GoBack)
        .method("DismissPopup", &UIManager::DismissPopup)
        .method("UpdateValues", &UIManager::UpdateValues)
        .method("SetWeaponSelection", &UIManager::SetWeaponSelection)
        .method("OnCash", &UIManager::OnCash)
        .method("OnGold", &UIManager::OnGold);
}

// ---- start-up ---------------------------------------------------------------------------------------

void UIManager::onCreate() {
#ifndef NDEBUG
    developerShortcuts = true;
#else
    developerShortcuts = engine().options().dev;
#endif
    // The listeners keep a Ref and look it up on each click, so a button that outlives the manager
    // does nothing instead of calling into a destroyed object.
    vb::Ref<UIManager> self(this);
    if (vb::Button* b = btn_Cash.get())
        b->onClick.addListener([self] {
            if (UIManager* m = self.get()) m->OnCash();
        });
    if (vb::Button* b = btn_Gold.get())
        b->onClick.addListener([self] {
            if (UIManager* m = self.get()) m->OnGold();
        });
    Init();
    const auto& children = entity().children();
    // With fewer than two children the root is left bare: no active screen, no popup, no dimmer,
    // and the header text stays as it was.
    if (children.size() < 2) return;
    // Only direct children are looked at. If two screens share an ID the later one takes the
    // entry, while for popups the first one found is kept.
    for (vb::Entity* child : children) {
        if (UIScreen* screen = child->getComponent<UIScreen>())
            screenRefs[screen->screenID] = screen;
        else if (!popup)
            if (UIPopup* found = child->getComponent<UIPopup>()) popup = found;
    }
    // The map is ordered by type, so if several screens start visible, the one with the lowest
    // enum value becomes active.
    for (const auto& [type, screen] : screenRefs)
        if (screen && screen->visibility) {
            activeScreen = screen;
            break;
        }
    fade = engine().findFirst<FadeInOut>();
    UpdateValues();
}

void UIManager::Init() {
    historyStack = {};
    screenRefs.clear();
    // Each type gets an empty entry, so looking one up with at() works even when its screen was
    // not found. This relies on the enum values running from 0 without gaps.
    for (int i = 0; i < kUIScreenTypeCount; ++i) screenRefs[static_cast<UIScreenType>(i)] = nullptr;
}

// ---- navigation -------------------------------------------------------------------------------------

void UIManager::GoToScreen(UIScreenType type) {
    // Noted at once, before the fade-out ends, because activeScreen still names the old screen
    // until then and OpenStore needs to know where the player is going.
    headingTo_ = type;
    UIScreen* active = activeScreen.get();
    if (!active) {
        ShowScreen(type);
        return;
    }
    // Going to the screen already shown adds an entry only while the history is empty. From
    // MainMenu, two trips to MainMenu leave one entry: the first finds an empty stack, the second
    // finds equal IDs.
    if (historyStack.empty() || active->screenID != type) historyStack.push(active->screenID);
    vb::Ref<UIManager> self(this);
    active->Hide([self, type] {
        if (UIManager* m = self.get()) m->ShowScreen(type);
    });
}

void UIManager::GoBack() {
    GameConfiguration::PlayButtonSound();
    if (historyStack.empty()) return;
    vb::Ref<UIManager> self(this);
    auto back = [self] {
        UIManager* m = self.get();
        // Checked again because this runs after the fade-out, when another back action may already
        // have emptied the stack.
        if (!m || m->historyStack.empty()) return;
        UIScreenType previous = m->historyStack.top();
        m->historyStack.pop();
        m->ShowScreen(previous);
    };
    // With no screen shown (one was hidden by hand) there is nothing to fade out first.
    if (UIScreen* active = activeScreen.get())
        active->Hide(back);
    else
        back();
}

void UIManager::ShowScreen(UIScreenType type) {
    auto it = screenRefs.find(type);
    UIScreen* screen = it == screenRefs.end() ? nullptr : it->second.get();
    if (!screen) {
        vb::log(std::string(screenTypeName(type)) + " screen is missing from the UI Root");
        // activeScreen is left alone, so a missing screen does not make the manager lose track of
        // the last one.
        return;
    }
    screen->Show();
    activeScreen = screen;
}

void UIManager::HideScreen(UIScreenType type) {
    auto it = screenRefs.find(type);
    UIScreen* screen = it == screenRefs.end() ? nullptr : it->second.get();
    if (!screen) return;
    screen->Hide();
    // With no active screen, the next GoToScreen shows its screen straight away, with no fade-out
    // and no history entry.
    activeScreen = nullptr;
}

// ---- popup ------------------------------------------------------------------------------------------

void UIManager::ShowPopup(UIPopupType type, const std::string& title, const std::string& description,
                          const PopupButtonParams& buttonparams) {
    if (FadeInOut* dimmer = fade.get()) dimmer->SetAlpha(1.0f, kDimTime);
    if (UIPopup* p = popup.get()) p->Show(type, title, description, buttonparams);
}

void UIManager::ShowPopup(PopupInEffects effect, UIPopupType type, const std::string& title,
                          const std::string& description, const PopupButtonParams& buttonparams) {
    if (FadeInOut* dimmer = fade.get()) dimmer->SetAlpha(1.0f, kDimTime);
    if (UIPopup* p = popup.get()) p->Show(effect, type, title, description, buttonparams);
}

void UIManager::DismissPopup() {
    if (FadeInOut* dimmer = fade.get()) dimmer->SetAlpha(0.0f, kDimTime);
    if (UIPopup* p = popup.get()) p->Dismiss();
}

// ---- header -----------------------------------------------------------------------------------------

void UIManager::UpdateValues() {
    if (vb::Text* t = txt_CashValue.get())
        t->text = std::to_string(GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameCashKey));
    if (vb::Text* t = txt_GoldValue.get())
        t->text = std::to_string(GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameGoldKey));
}

void UIManager::SetWeaponSelection(bool) {}

void UIManager::OnCash() {
    OpenStore(0);
}
void UIManager::OnGold() {
    OpenStore(1);
}

void UIManager::OpenStore(int category) {
    // Once the way to the loading screen is taken the next scene is coming; the store must not pull the
    // player back out of it.
    if (headingTo_ == UIScreenType::Loading) return;
    UIScreen* active = activeScreen.get();
    GameConfiguration::PlayButtonSound();
    // When the store is already active there is no second trip, but the category below is still
    // switched.
    if (!active || active->screenID != UIScreenType::Store) GoToScreen(UIScreenType::Store);
    // The category store is looked up by its registered name so the header works before it exists.
    for (const auto& e : engine().entities()) {
        if (e->destroyed() || !e->activeInHierarchy()) continue;
        for (const auto& c : e->components()) {
            if (c->destroyed() || !c->enabled() || c->type().name != kStoreType) continue;
            if (const vb::MethodDesc* m = c->type().method(kStoreCategoryMethod))
                m->call(*c, vb::Arg(category));
            // Stops at the first enabled store component of an active entity, whether or not it
            // offers the method.
            return;
        }
    }
}

// ---- developer shortcut -----------------------------------------------------------------------------

void UIManager::onFrame() {
    vb::Input* input = engine().system<vb::Input>();
    if (!input || !developerShortcuts) return;
    if (input->keyDown(vb::Key::C)) {
        // This call adds to the balance and stops at the int maximum: 500 becomes 1000500, and a
        // value 10 below the maximum becomes the maximum.
        GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey, kDeveloperBonus);
        GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameGoldKey, kDeveloperBonus);
        UpdateValues();
    }
    if (input->keyDown(vb::Key::D)) UpdateValues();
}
