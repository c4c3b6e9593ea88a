// Sums of money and counters as the progress store keeps them: 32-bit whole numbers that hold at
// their largest value instead of wrapping to a negative balance.
#pragma once

#include <string_view>

namespace Money {
// balance + amount, held within the range of a stored integer.
int Add(int balance, long long amount);
// What is left of `balance` after paying `price`: never below 0 (callers check affordability
// first; a negative price pays in, saturating like Add).
int Spend(int balance, long long price);
// Adds `amount` to the integer under `key` (absent reads as 0), saturating; returns the new value.
int AddToStored(std::string_view key, long long amount);
}  // namespace Money
