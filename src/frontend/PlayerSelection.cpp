/*
 * Next and Previous move currentIndex round the three characters, and Refresh then redraws the
 * look, the lock state and the price for it. Buy only chooses which panel to open; BuyYes takes
 * the cash and records the ownership. The texture and accessories follow from onFrame, which reads
 * the same index. currentIndex is shared by the whole program, so changing it here changes what
 * other readers see.
 */
#include "frontend/PlayerSelection.h"

#include "frontend/CharacterOwnership.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "state/Balances.h"
#include "state/GameConfiguration.h"

void PlayerSelection::describe(vb::TypeInfo<PlayerSelection>& t) {
    t.field("buyBtn", &PlayerSelection::buyBtn)
        .field("selectBtn", &PlayerSelection::selectBtn)
        .field("playerTexture", &PlayerSelection::playerTexture)
        .field("playerMaterial", &PlayerSelection::playerMaterial)
        .field("previewLooks", &PlayerSelection::previewLooks)
        .field("PlayerAccessories", &PlayerSelection::PlayerAccessories)
        .field("Prices", &PlayerSelection::Prices, vb::nonNegative)
        .field("PriceImage", &PlayerSelection::PriceImage)
        .field("PriceText", &PlayerSelection::PriceText)
        .field("BuyConfirmation", &PlayerSelection::BuyConfirmation)
        .field("InsuffecientcoinsPanel", &PlayerSelection::InsuffecientcoinsPanel)
        .field("playersIds", &PlayerSelection::playersIds)
        .method("Next", &PlayerSelection::Next)
        .method("Previous", &PlayerSelection::Previous)
        .method("Buy", &PlayerSelection::Buy)
        .method("BuyYes", &PlayerSelection::BuyYes)
        .method("BuyNo", &PlayerSelection::BuyNo)
        .method("Play", &PlayerSelection::Play)
        .method("CloseInsufficientPanel", &PlayerSelection::CloseInsufficientPanel);
}

void PlayerSelection::onFirstRun() {
    // The index is static and outlives this component, so each new carousel puts it back to the
    // first character.
    currentIndex = 0;
    // The first character is recorded as owned before Refresh asks about ownership.
    CharacterOwnership::MarkOwned(CharacterName(0), 0);
    if (static_cast<int>(Prices.size()) < kCharacterCount)
        vb::log("PlayerSelection on \"" + entity().name() + "\": Prices needs " +
                std::to_string(kCharacterCount) + " entries; characters without one cost nothing");
    Refresh();
}

// Applies the texture and accessory of the current index on every frame, so Next and Previous need
// not do so. The bounds checks let either list be shorter than the number of characters, or empty.
void PlayerSelection::onFrame() {
    auto index = static_cast<size_t>(currentIndex);
    if (vb::MeshRenderer* preview = playerMaterial.get(); preview && index < playerTexture.size())
        preview->material.mainTexture = playerTexture[index];
    if (index < PlayerAccessories.size()) frontend::setActive(PlayerAccessories[index], true);
}

// A character beyond the end of Prices costs 0, so Buy goes to the confirmation for it with any
// balance of zero or more.
int PlayerSelection::Price() const {
    auto index = static_cast<size_t>(currentIndex);
    return index < Prices.size() ? Prices[index] : 0;
}

void PlayerSelection::ShowUnlocked(bool unlocked) {
    frontend::setActive(buyBtn, !unlocked);
    frontend::setActive(PriceImage, !unlocked);
    frontend::setActive(selectBtn, unlocked);
}

// An index with no entry in playersIds gives an empty name; the ownership calls receive the index
// as well.
std::string PlayerSelection::CharacterName(int index) const {
    auto i = static_cast<size_t>(index);
    return i < playersIds.size() ? playersIds[i] : std::string();
}

void PlayerSelection::ShowCurrentLook() {
    for (size_t i = 0; i < previewLooks.size(); ++i)
        frontend::setActive(previewLooks[i], i == static_cast<size_t>(currentIndex));
}

void PlayerSelection::Refresh() {
    ShowCurrentLook();
    bool unlocked = CharacterOwnership::IsOwned(CharacterName(currentIndex), currentIndex);
    ShowUnlocked(unlocked);
    if (!unlocked) frontend::setText(PriceText, "$" + std::to_string(Price()));
}

// Must run before currentIndex changes. Going from 2 round to 0, it switches off accessories 0, 1
// and 2; run after the change, it would reach only 0 and leave number 2 showing.
void PlayerSelection::HideAccessoriesUpToCurrent() {
    for (size_t i = 0; i <= static_cast<size_t>(currentIndex) && i < PlayerAccessories.size(); ++i)
        frontend::setActive(PlayerAccessories[i], false);
}

void PlayerSelection::Next() {
    HideAccessoriesUpToCurrent();
    currentIndex = currentIndex < kCharacterCount - 1 ? currentIndex + 1 : 0;
    Refresh();
}

void PlayerSelection::Previous() {
    HideAccessoriesUpToCurrent();
    // Stepping back from 0 gives 2, the last character.
    currentIndex = currentIndex > 0 ? currentIndex - 1 : kCharacterCount - 1;
    Refresh();
}

// Takes no cash. A balance equal to the price is enough: 500 against a price of 500 opens the
// confirmation, 499 the other panel.
void PlayerSelection::Buy() {
    if (GameConfiguration::GetIntegerGameKeyValue(kCashKey) < Price())
        frontend::setActive(InsuffecientcoinsPanel, true);
    else
        frontend::setActive(BuyConfirmation, true);
}

void PlayerSelection::BuyYes() {
    // The confirmation only opens when the cash covers the price; should the balance have dropped since,
    // the purchase is refused rather than leaving the balance below zero.
    if (!Balances::spend(kCashKey, Price())) {
        frontend::setActive(BuyConfirmation, false);
        frontend::setActive(InsuffecientcoinsPanel, true);
        return;
    }
    // Reached only once spend has succeeded, so ownership is not recorded without payment.
    CharacterOwnership::MarkOwned(CharacterName(currentIndex), currentIndex);
    ShowUnlocked(true);
    frontend::setActive(BuyConfirmation, false);
}

void PlayerSelection::BuyNo() {
    frontend::setActive(BuyConfirmation, false);
}

void PlayerSelection::CloseInsufficientPanel() {
    frontend::setActive(InsuffecientcoinsPanel, false);
}
