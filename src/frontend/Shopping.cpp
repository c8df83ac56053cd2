/*
 * Draws the character store from statuses kept in the game configuration, and writes purchases and
 * selections back to it. UpdatePlayerStore first settles ownership, then draws each character and
 * connects its button or toggle according to its status. A click on a buy button leads to
 * BuyFromCash, which pays, selects the character and redraws; a toggle leads to SelectPlayer. The
 * stored status is what lasts, while isPurchased is a copy refreshed by drawing.
 */
#include "frontend/Shopping.h"

#include "frontend/CharacterOwnership.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "state/Balances.h"
#include "state/EventHandlers.h"
#include "state/GameConfiguration.h"
#include "state/PrefKeys.h"

void Shopping::PlayerItem::describe(vb::RecordInfo<PlayerItem>& r) {
    r.field("Name", &PlayerItem::Name)
        .field("Description", &PlayerItem::Description)
        .field("CashValue", &PlayerItem::CashValue, vb::nonNegative)
        .field("NameTxt", &PlayerItem::NameTxt)
        .field("DescriptionTxt", &PlayerItem::DescriptionTxt)
        .field("CashValueTxt", &PlayerItem::CashValueTxt)
        .field("CashBtn", &PlayerItem::CashBtn)
        .field("ProfileIcon", &PlayerItem::ProfileIcon)
        .field("ProfileSprite", &PlayerItem::ProfileSprite)
        .field("Selected", &PlayerItem::Selected)
        .field("isPurchased", &PlayerItem::isPurchased);
}

// Fills in only the fixed details; the buy button and the toggle depend on the status and are
// handled by showStatus.
void Shopping::PlayerItem::UpdateUI() {
    frontend::setText(NameTxt, Name);
    frontend::setText(DescriptionTxt, Description);
    frontend::setText(CashValueTxt, std::to_string(CashValue));
    frontend::setSprite(ProfileIcon, ProfileSprite);
}

void Shopping::describe(vb::TypeInfo<Shopping>& t) {
    t.field("isShop", &Shopping::isShop)
        .field("PlayerToggleGroup", &Shopping::PlayerToggleGroup)
        .field("Players", &Shopping::Players)
        .field("isReady", &Shopping::isReady)
        .field("TextInfo", &Shopping::TextInfo)
        .method("UpdatePlayerStore", &Shopping::UpdatePlayerStore)
        .method("SelectPlayer", &Shopping::selectPlayerByName)
        .method("SwitchToggleShop", &Shopping::SwitchToggleShop)
        .method("SwitchToggle", &Shopping::SwitchToggle);
}

void Shopping::UpdatePlayerStore() {
    // Has to come before the loop, which draws from the statuses it leaves behind.
    settleOwnership();
    // By index: a purchase made from inside this loop redraws the store again.
    for (size_t i = 0; i < Players.size(); ++i) {
        PlayerItem& player = Players[i];
        player.UpdateUI();
        if (vb::Toggle* toggle = player.Selected.get()) toggle->group(PlayerToggleGroup.get());
        const std::string key = player.StatusKey();
        // A character seen for the first time gets a stored status here, so the read below finds
        // one.
        if (!GameConfiguration::HasKey(key)) GameConfiguration::SetStringGameKeyValue(key, kUnpurchased);
        // Read afresh for each character, because drawing an earlier one may have changed it. If
        // two are stored as selected, drawing the first turns the second into purchased before its
        // turn comes.
        std::string status = GameConfiguration::GetStringGameKeyValue(key);
        showStatus(player, status);
        vb::log("Player : " + player.Name + " Status: " + status);
    }
}

// Characters unlocked in the carousel count as bought here, the starter is owned from the beginning,
// and someone is always playing: with nobody selected, the first owned character is. A status this
// store does not know is left for the scene to show, so then nothing is chosen on the player's behalf.
void Shopping::settleOwnership() {
    bool anySelected = false, allKnown = true;
    for (size_t i = 0; i < Players.size(); ++i) {
        const std::string key = Players[i].StatusKey();
        std::string status =
            GameConfiguration::HasKey(key) ? GameConfiguration::GetStringGameKeyValue(key) : kUnpurchased;
        int index = static_cast<int>(i);
        // Only an unpurchased status is raised, so a selected character is not lowered to
        // purchased. Index 0 is the starter and needs no ownership record.
        if (status == kUnpurchased && (i == 0 || CharacterOwnership::IsOwned(Players[i].Name, index))) {
            CharacterOwnership::MarkOwned(Players[i].Name, index);
            // Keeps the local copy in step for the two checks below.
            status = kPurchased;
        }
        anySelected = anySelected || status == kSelected;
        allKnown = allKnown && (status == kSelected || status == kPurchased || status == kUnpurchased);
    }
    // The first character can be chosen without a further check: with all statuses known, the loop
    // has already raised it from unpurchased. For example, purchased and unpurchased with nobody
    // selected becomes selected and unpurchased.
    if (!anySelected && allKnown && !Players.empty())
        GameConfiguration::SetStringGameKeyValue(Players.front().StatusKey(), kSelected);
}

// Sets up one character's controls for its status. Old listeners are removed before new ones are
// added, so redrawing the store does not make one click act twice. A status matching none of the
// three changes nothing here.
void Shopping::showStatus(PlayerItem& player, const std::string& status) {
    vb::Toggle* toggle = player.Selected.get();
    if (status == kSelected) {
        player.isPurchased = true;
        frontend::setWidgetActive(player.CashBtn, false);
        if (toggle) toggle->interactable(true);
        listenToSwitch(player);
        if (toggle) toggle->isOn(true);
        // Selecting by name also rewrites the other characters' statuses, which leaves this one as
        // the only one selected.
        SelectPlayer(player.Name);
    } else if (status == kPurchased) {
        player.isPurchased = true;
        frontend::setWidgetActive(player.CashBtn, false);
        listenToSwitch(player);
        if (toggle) toggle->interactable(true);
    } else if (status == kUnpurchased) {
        player.isPurchased = false;
        if (vb::Button* buy = player.CashBtn.get()) {
            buy->onClick.removeAllListeners();
            vb::Ref<Shopping> self(this);
            // Price and name are copied into the listener, which runs long after this call and so
            // must not hold on to the player reference.
            int price = player.CashValue;
            std::string name = player.Name;
            buy->onClick.addListener([self, price, name] {
                if (Shopping* shop = self.get()) shop->BuyFromCash(price, name);
            });
        }
        frontend::setWidgetActive(player.CashBtn, true);
        if (toggle) {
            // A locked character's toggle has no listener and cannot be operated, so buying is the
            // way to it.
            toggle->onValueChanged.removeAllListeners();
            toggle->interactable(false);
        }
    }
}

// Used for owned characters only. The listener passes on just the toggle's new value, not which
// character it belongs to, so SelectPlayer(bool) has to search for it.
void Shopping::listenToSwitch(PlayerItem& player) {
    vb::Toggle* toggle = player.Selected.get();
    if (!toggle) return;
    toggle->onValueChanged.removeAllListeners();
    vb::Ref<Shopping> self(this);
    toggle->onValueChanged.addListener([self](bool value) {
        if (Shopping* shop = self.get()) shop->SelectPlayer(value);
    });
}

void Shopping::BuyFromCash(int Value, const std::string& itemName) {
    // The balance is tested first and spend is tried only if that passes. Nothing is granted
    // unless spend also reports success.
    if (EventHandlers::getTotalCash() > Value && Balances::spend(PrefKeys::TotalCash, Value)) {
        GameConfiguration::SetStringGameKeyValue(PrefKeys::characterStatus(itemName), kPurchased);
        // The ownership record needs the character's index as well as its name, so the name is
        // looked up in the list.
        for (size_t i = 0; i < Players.size(); ++i)
            if (Players[i].Name == itemName) CharacterOwnership::MarkOwned(itemName, static_cast<int>(i));
        vb::log("Item Price : -" + std::to_string(Value));
        vb::log("Item NAme : " + itemName);
        SelectPlayer(itemName);
    }
    // The redraw happens after a refused purchase too.
    UpdatePlayerStore();
}

// A character not yet redrawn in this visit still carries the scene's "not purchased"; its stored status
// says whether it was bought, so choosing another character never takes a purchase back.
bool Shopping::owned(const PlayerItem& player) const {
    if (player.isPurchased) return true;
    std::string status = GameConfiguration::GetStringGameKeyValue(player.StatusKey());
    return status == kPurchased || status == kSelected;
}

// Writes a status for every character in the list, so that one name ends up selected. With A
// selected, B purchased and C unpurchased, selecting B leaves A purchased, B selected and C still
// unpurchased. The name is taken as given, without asking whether that character is owned.
void Shopping::SelectPlayer(const std::string& pname) {
    for (PlayerItem& player : Players) {
        if (player.Name == pname) {
            GameConfiguration::SetStringGameKeyValue(player.StatusKey(), kSelected);
            EventHandlers::updatePlayer(player.Name);
        } else {
            // owned reads the old status before this line overwrites it, which is how a character
            // that was selected until now drops to purchased and not to unpurchased.
            GameConfiguration::SetStringGameKeyValue(player.StatusKey(),
                                                     owned(player) ? kPurchased : kUnpurchased);
        }
    }
}

void Shopping::SelectPlayer(bool value) {
    // The names are collected first, so the search over the toggles is finished before any
    // selection writes statuses or sends an update.
    std::vector<std::string> matches;
    for (const PlayerItem& player : Players)
        if (vb::Toggle* toggle = player.Selected.get(); toggle && toggle->isOn() == value)
            matches.push_back(player.Name);
    for (const std::string& name : matches) SelectPlayer(name);
}
