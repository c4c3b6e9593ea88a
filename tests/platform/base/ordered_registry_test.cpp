#include "platform/base/ordered_registry.h"

#include <gtest/gtest.h>

namespace {

// Members leave from the front, the middle and the end, join again and come back at the end;
// the list keeps the order of joining throughout, whether or not it was read in between.
TEST(OrderedRegistry, KeepsTheOrderOfJoiningThroughLeavesAndReturns) {
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  for (bool readBetween : {false, true}) {
    SCOPED_TRACE(readBetween);
    OrderedRegistry<int> r;
    for (int* p : {&a, &b, &c, &d, &e}) EXPECT_TRUE(r.Add(p));
    EXPECT_FALSE(r.Add(&c));  // in already: keeps its place
    EXPECT_TRUE(r.Remove(&a));
    if (readBetween) {
      EXPECT_EQ(r.Items(), (std::vector<int*>{&b, &c, &d, &e}));
    }
    EXPECT_TRUE(r.Remove(&c));
    EXPECT_TRUE(r.Remove(&e));
    EXPECT_FALSE(r.Remove(&e));  // not in any more
    EXPECT_TRUE(r.Add(&a));
    EXPECT_EQ(r.Items(), (std::vector<int*>{&b, &d, &a}));
    EXPECT_EQ(r.Size(), 3u);
    EXPECT_TRUE(r.Contains(&d));
    EXPECT_FALSE(r.Contains(&c));
    // After a read has closed the holes, later leaves still find their members.
    EXPECT_TRUE(r.Remove(&d));
    EXPECT_EQ(r.Items(), (std::vector<int*>{&b, &a}));
    for (int* p : {&b, &a}) EXPECT_TRUE(r.Remove(p));
    EXPECT_TRUE(r.Empty());
    EXPECT_TRUE(r.Items().empty());
    EXPECT_TRUE(r.Add(&e));
    EXPECT_EQ(r.Items(), (std::vector<int*>{&e}));
  }
}

}  // namespace
