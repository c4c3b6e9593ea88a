// Money and counters hold at the largest stored value instead of wrapping, and a purchase never
// leaves a balance below 0; the level reward, the social rewards and the store go through them.
#include "progress/money.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/base/settings.h"
#include "tests/support/runtime_fixture.h"

namespace {
class MoneyTest : public RuntimeTest {};

TEST_F(MoneyTest, SumsSaturateAndPurchasesStopAtZero) {
  struct Case {
    int balance;
    long long amount;
    int added;
    int spent;  // balance after paying `amount`
  };
  const Case cases[] = {
      {100, 1000, 1100, 0},
      {INT_MAX, 1000, INT_MAX, INT_MAX - 1000},
      {INT_MAX - 500, 1000, INT_MAX, INT_MAX - 1500},
      {INT_MIN, -1, INT_MIN, 0},  // negative balances (a plain set may store them) stay put
      {-50, 1000, 950, 0},
      {500, -200, 300, 700},  // a negative price pays in
      {INT_MAX, LLONG_MAX, INT_MAX, 0},
      {5, LLONG_MIN, INT_MIN + 5, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " and " + std::to_string(c.amount));
    EXPECT_EQ(Money::Add(c.balance, c.amount), c.added);
    EXPECT_EQ(Money::Spend(c.balance, c.amount), c.spent);
  }
}

TEST_F(MoneyTest, StoredSumsKeepTheLargestValue) {
  EXPECT_EQ(Money::AddToStored("TotalCash", 1000), 1000);  // absent reads as 0
  Settings::SetInt("TotalCash", INT_MAX - 10);
  EXPECT_EQ(Money::AddToStored("TotalCash", 1000), INT_MAX);
  EXPECT_EQ(Settings::GetInt("TotalCash"), INT_MAX);
  EXPECT_EQ(Money::AddToStored("TotalCash", 500), INT_MAX);
}
}  // namespace
