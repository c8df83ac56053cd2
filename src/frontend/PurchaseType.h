#pragma once
#include <string>

// Which store currency a price is in: cash ("dollars") or gold ("gold").
enum class PurchaseType { Cash = 0, Gold = 1 };

// A price as the stores show it, with the currency named the way the header names it ("400 Cash").
inline std::string priceText(int price, PurchaseType type) {
    return std::to_string(price) + (type == PurchaseType::Gold ? " Gold" : " Cash");
}
