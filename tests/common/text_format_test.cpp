// The shared text forms: the general number format every display uses, and UTF-8 stepping.
#include "common/text_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

// Both tests run a table of input and expected output through one helper, so a new case is one
// more row, and a failure prints the input that caused it.
TEST(FloatText, GeneralFormatWithSevenSignificantDigitsAndOneSpellingOfNonNumbers) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Seven digits set the limit: 1234567 prints plainly, while 10000000 needs eight and takes an
  // exponent. NaN loses its sign, infinity keeps it.
  const std::pair<float, const char*> cases[] = {{0.0f, "0"},
                                                 {99.5f, "99.5"},
                                                 {1234567.0f, "1234567"},
                                                 {10000000.0f, "1E+07"},
                                                 {2147483647.0f, "2.147484E+09"},
                                                 {-12.5f, "-12.5"},
                                                 {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                                                 {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
                                                 {kInf, "Infinity"},
                                                 {-kInf, "-Infinity"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text) << value;
}

TEST(Utf8Length, CountsTheBytesOfTheCharacterALeadByteOpens) {
  const std::pair<unsigned char, size_t> cases[] = {
      {'a', 1}, {0x80, 1} /* a stray continuation byte */, {0xC3, 2}, {0xE2, 3}, {0xF0, 4}};
  // The cast prints the lead byte as a number; streamed as a character, 0x80 would be unreadable.
  for (const auto& [lead, length] : cases) EXPECT_EQ(Utf8Length(lead), length) << int(lead);
}
