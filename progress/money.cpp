#include "progress/money.h"

#include <algorithm>
#include <climits>

#include "platform/base/settings.h"

namespace Money {
int Add(int balance, long long amount) {
  // Both operands fit in 33 bits, so the wide sum cannot overflow.
  return int(
      std::clamp<long long>(balance + std::clamp<long long>(amount, INT_MIN, INT_MAX), INT_MIN, INT_MAX));
}

int Spend(int balance, long long price) {
  return std::max(0, Add(balance, -std::clamp<long long>(price, INT_MIN, INT_MAX)));
}

int AddToStored(std::string_view key, long long amount) {
  int total = Add(Settings::GetInt(key), amount);
  Settings::SetInt(key, total);
  return total;
}
}  // namespace Money
