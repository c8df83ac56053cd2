/*
 * Takes an item's price from the balance that its purchase type selects and, once that has
 * succeeded, credits the item's quantity to its key. The public methods merely choose the balance;
 * Purchase does the work for both currencies.
 */
#include "frontend/GameStoreManager.h"

#include <cstdint>
#include <limits>

#include "platform/core/TypeInfo.h"
#include "state/Balances.h"
#include "state/GameConfiguration.h"

void GameStoreManager::describe(vb::TypeInfo<GameStoreManager>&) {}

void GameStoreManager::PurchaseProduct(const SubCategoryAttributes& item) {
    // There is no default case, so a purchase type outside these two buys nothing.
    switch (item.purchaseType) {
        case PurchaseType::Cash:
            PurchaseByCash(item);
            break;
        case PurchaseType::Gold:
            PurchaseByGold(item);
            break;
    }
}

void GameStoreManager::PurchaseByCash(const SubCategoryAttributes& item) {
    Purchase(GameConfiguration::gameCashKey, item);
}

void GameStoreManager::PurchaseByGold(const SubCategoryAttributes& item) {
    Purchase(GameConfiguration::gameGoldKey, item);
}

// Too little currency buys nothing and says nothing; exactly enough is enough.
void GameStoreManager::Purchase(const std::string& balanceKey, const SubCategoryAttributes& item) {
    if (!Balances::spend(balanceKey, item.itemPrice)) return;
    GameConfiguration::SetVariableIntegerGameKeyValue(item.itemKey, item.itemQuantity);
}
