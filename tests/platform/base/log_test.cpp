// The log's capture: a flood keeps the newest lines in order and stays bounded.
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogCapture, FloodKeepsNewestLinesInOrderWithinTheBound) {
  Log::SetEcho(false);
  Log::ClearCaptured();
  constexpr int kLines = 25000;
  for (int i = 0; i < kLines; ++i) Log::Info("flood", std::to_string(i));
  const auto& lines = Log::Captured();
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), 10000u);
  EXPECT_GE(lines.size(), 5000u);
  EXPECT_EQ(lines.back().text, "flood: " + std::to_string(kLines - 1));
  for (size_t i = 1; i < lines.size(); ++i)
    ASSERT_EQ(std::stoi(lines[i].text.substr(7)), std::stoi(lines[i - 1].text.substr(7)) + 1);
  Log::ClearCaptured();
  Log::SetEcho(true);
}
