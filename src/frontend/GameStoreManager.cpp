#include "frontend/GameStoreManager.h"

#include <cstdint>
#include <limits>

#include "state/GameConfiguration.h"
#include "platform/core/TypeInfo.h"

void GameStoreManager::describe(vb::TypeInfo<GameStoreManager>&) {}

void GameStoreManager::PurchaseProduct(const SubCategoryAttributes& item) {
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
    int64_t left = int64_t{GameConfiguration::GetIntegerGameKeyValue(balanceKey)} - item.itemPrice;
    if (left < 0 || left > std::numeric_limits<int>::max()) return;
    GameConfiguration::SetIntegerGameKeyValue(balanceKey, static_cast<int>(left));
    GameConfiguration::SetVariableIntegerGameKeyValue(item.itemKey, item.itemQuantity);
}
