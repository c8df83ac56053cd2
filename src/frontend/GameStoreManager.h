#pragma once
// The category store's purchase service: an item costs cash ("dollars") or gold ("gold") and credits its
// quantity to its own persistent key. It keeps no state of its own.
#include <string>

#include "frontend/SubCategoryAttributes.h"
#include "state/Singleton.h"

class GameStoreManager : public Singleton<GameStoreManager> {
public:
    static void describe(vb::TypeInfo<GameStoreManager>& t);

    void PurchaseProduct(const SubCategoryAttributes& item);
    void PurchaseByCash(const SubCategoryAttributes& item);
    void PurchaseByGold(const SubCategoryAttributes& item);

private:
    void Purchase(const std::string& balanceKey, const SubCategoryAttributes& item);
};
