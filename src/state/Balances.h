#pragma once
// The one way game code changes a stored balance ("TotalCash", "dollars", "gold", item quantities):
// sums saturate at the ends of the int range and never leave a balance below 0, and a change of
// "TotalCash" reaches the stat counter's listeners (EventHandlers::OnCashUpdated) whoever makes it.
//
// A key that holds another type than int (a damaged or hand-edited store) is never overwritten here: a
// line names it and the change is refused.
#include <string>

namespace Balances {

// Adds a signed delta to the int at key (absent counts as 0); returns the balance afterwards.
int add(const std::string& key, int delta);

// Takes `price` from the balance at key when the balance covers it (absent counts as 0). A negative
// price is refused: it would pay the buyer. True when paid.
bool spend(const std::string& key, int price);

// Adds a signed delta to an int counter (absent counts as 0), saturating instead of wrapping; the
// counter may go below 0. Returns the counter afterwards.
int count(const std::string& key, int delta);

// False, with a line naming the key, when the key holds another type than int.
bool holdsIntOrNothing(const std::string& key);

}  // namespace Balances
