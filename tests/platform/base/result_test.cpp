// The outcome types: a success carries no reason, a failure always does, and a result holds its
// value only on success.
#include "platform/base/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {
Result<int> Half(int n) {
  if (n % 2) return Result<int>::Fail(std::to_string(n) + " is odd");
  return n / 2;
}
Status Check(bool ok) { return ok ? Status::Ok() : Status::Fail("not ok"); }
Result<std::string> Passed(bool ok) {
  if (Status s = Check(ok); !s) return s;  // a failed step passes its reason on
  return std::string("fine");
}
}  // namespace

TEST(Outcome, SuccessHoldsTheValueAndFailureTheReason) {
  Result<int> half = Half(8);
  ASSERT_TRUE(half);
  EXPECT_EQ(*half, 4);
  EXPECT_TRUE(half.Error().empty());

  Result<int> odd = Half(7);
  EXPECT_FALSE(odd);
  EXPECT_FALSE(odd.Optional().has_value());
  EXPECT_EQ(odd.Error(), "7 is odd");

  EXPECT_TRUE(Check(true));
  EXPECT_EQ(Check(false).Error(), "not ok");
  EXPECT_EQ(Passed(true).Value(), "fine");
  EXPECT_EQ(Passed(false).Error(), "not ok");
}
