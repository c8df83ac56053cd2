#pragma once
// Which store currency a price is in: cash ("dollars") or gold ("gold").
enum class PurchaseType { Cash = 0, Gold = 1 };
