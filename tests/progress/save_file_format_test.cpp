/*
 * Checks the encoder and decoder of the save file against a hand-written file, round trips,
 * damaged input, a fuzz corpus and files from another writer. Several tests edit known byte
 * ranges, so they depend on the layout: header, library name, class and member names, type bytes,
 * seven 4-byte values and an end marker. Decode answers a Result that holds either the values or
 * an error text.
 */
#include "progress/save_file_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/progress/save_values.h"

namespace {

// The file for the values 1 to 7 and the library name "Lib", written out by hand from the layout.
const std::string kKnownFile = std::string(
    "\x00"
    "\x01\x00\x00\x00"
    "\xff\xff\xff\xff"
    "\x01\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x0c"
    "\x02\x00\x00\x00"
    "\x03"
    "Lib"
    "\x05"
    "\x01\x00\x00\x00"
    "\x0b"
    "NewGameData"
    "\x07\x00\x00\x00"
    "\x0f"
    "OpenWorld_Level"
    "\x0c"
    "Career_Level"
    "\x12"
    "Open_Current_Level"
    "\x14"
    "Career_Current_Level"
    "\x05"
    "Coins"
    "\x04"
    "Gems"
    "\x0e"
    "Current_Player"
    "\x00\x00\x00\x00\x00\x00\x00"
    "\x08\x08\x08\x08\x08\x08\x08"
    "\x02\x00\x00\x00"
    "\x01\x00\x00\x00"
    "\x02\x00\x00\x00"
    "\x03\x00\x00\x00"
    "\x04\x00\x00\x00"
    "\x05\x00\x00\x00"
    "\x06\x00\x00\x00"
    "\x07\x00\x00\x00"
    "\x0b",
    189);
}  // namespace

TEST(SaveFileFormat, WritesTheLayoutByteForByte) {
  // The distinct values 1 to 7 reveal a swapped pair of members, which equal values would hide.
  EXPECT_EQ(SaveFileFormat::Encode(SaveValues(1, 2, 3, 4, 5, 6, 7), "Lib"), kKnownFile);
}

TEST(SaveFileFormat, RoundTripsValuesWhateverTheLibraryName) {
  const NewGameData cases[] = {SaveValues(10, 10, 1, 1, 0, 0, 0),
                               SaveValues(INT_MIN, INT_MAX, -1, 0, 41, -1000, 3),
                               SaveValues(-7, -6, -5, -4, -3, -2, -1)};
  // Names of 127 and 128 bytes straddle the one-byte length prefix.
  for (const std::string& name : {std::string(), std::string("x"), std::string(127, 'n'),
                                  std::string(128, 'n'), std::string(3000, 'n')})
    for (const NewGameData& data : cases) {
      Result<NewGameData> decoded = SaveFileFormat::Decode(SaveFileFormat::Encode(data, name));
      ASSERT_TRUE(decoded) << decoded.Error() << " with a name of " << name.size();
      EXPECT_EQ(*decoded, data);
    }
}

TEST(SaveFileFormat, RefusesEverythingButThatOneRecord) {
  // `from` must occur in `bytes`: otherwise find answers npos and replace throws. Only the first
  // match is changed.
  auto replaced = [](std::string bytes, std::string_view from, std::string_view to) {
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    // Part of the expected error text, so that a case refused for some other reason fails.
    const char* problem;
  };
  // The edits keep their surroundings valid: OldGameData is as long as NewGameData, so its length
  // byte still fits. The prefix ff 7f carries seven bits a byte, 127 + 127 * 128 = 16383, far more
  // than the file holds; five bytes of 80 each ask for another one. In the type case the trailing
  // 02 pins the match to the last of the seven type bytes.
  const Case cases[] = {
      {"empty", "", "truncated in the header"},
      {"random bytes", "\x13\x37 random text, not a save", "not a save file"},
      {"another class", replaced(kKnownFile, "NewGameData", "OldGameData"), "another class"},
      {"members in GData's order",
       replaced(kKnownFile,
                "\x0f"
                "OpenWorld_Level\x0c"
                "Career_Level",
                "\x0c"
                "Career_Level\x0f"
                "OpenWorld_Level"),
       "members"},
      {"a member of another type", replaced(kKnownFile, "\x08\x08\x08\x02", "\x08\x08\x09\x02"), "types"},
      {"a library name longer than the file", replaced(kKnownFile, "\x03Lib", std::string("\xff\x7f", 2)),
       "truncated in the library name"},
      {"a length prefix of six bytes",
       replaced(kKnownFile, "\x03Lib", std::string("\x80\x80\x80\x80\x80\x00", 6)), "more than five bytes"},
      {"trailing garbage", kKnownFile + "?", "trailing"},
      {"no end marker", kKnownFile.substr(0, kKnownFile.size() - 1) + "\x0c", "end marker"},
      {"over the size limit", SaveFileFormat::Encode(NewGameData(), std::string(4000, 'n')), "larger than"},
  };
  for (const Case& c : cases) {
    Result<NewGameData> decoded = SaveFileFormat::Decode(c.bytes);
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.Error().find(c.problem), std::string::npos) << c.name << ": " << decoded.Error();
  }
}

// Every truncation and every single-byte change of a file: only a change inside the library name or
// the values may be accepted, and then with exactly the values the changed bytes spell.
TEST(SaveFileFormat, SweepOfTruncationsAndByteChanges) {
  const NewGameData original = SaveValues(10, 10, 3, 7, 0, -5, 2);
  const std::string seed = SaveFileFormat::Encode(original, "Lib");
  // The name begins after 17 header bytes, one more byte, a 4-byte number and the length byte: 17
  // + 1 + 4 + 1 = 23. Its three letters end before 26.
  const size_t nameStart = 23, nameEnd = 26;
  // Seven values of 4 bytes and the end marker make 29, so in this file of 189 bytes the values
  // fill 160 to 187.
  const size_t valuesStart = seed.size() - 29, valuesEnd = seed.size() - 1;

  for (size_t length = 0; length < seed.size(); ++length)
    ASSERT_FALSE(SaveFileFormat::Decode(seed.substr(0, length))) << "truncated to " << length;

  for (size_t at = 0; at < seed.size(); ++at)
    for (int byte = 0; byte < 256; ++byte) {
      // The unchanged byte gives the valid seed itself, which the last branch would wrongly expect
      // to be refused.
      if (static_cast<char>(byte) == seed[at]) continue;
      std::string changed = seed;
      changed[at] = static_cast<char>(byte);
      Result<NewGameData> decoded = SaveFileFormat::Decode(changed);
      if (at >= nameStart && at < nameEnd) {
        ASSERT_TRUE(decoded && *decoded == original) << "name byte " << at;
      } else if (at >= valuesStart && at < valuesEnd) {
        // The copy needs NewGameData to hold its seven values in file order without padding.
        // Setting byte 160 from 10 to 11, for instance, must decode as OpenWorld_Level 11 with the
        // rest unchanged.
        NewGameData expected;
        std::memcpy(&expected, changed.data() + valuesStart,
                    sizeof expected);  // the test host is little-endian
        ASSERT_TRUE(decoded && *decoded == expected) << "value byte " << at;
      } else {
        ASSERT_FALSE(decoded) << "byte " << at << " set to " << byte;
      }
    }
}

TEST(SaveFileFormat, ReplaysTheFuzzCorpus) {
  const std::filesystem::path corpus = std::filesystem::path(SOURCE_DIR) / "tests/fuzz/corpus/save_file";
  size_t files = 0, accepted = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Result<NewGameData> decoded = SaveFileFormat::Decode(bytes);
    ++files;
    if (!decoded) {
      EXPECT_FALSE(decoded.Error().empty()) << entry.path();
      continue;
    }
    ++accepted;
    // The second file carries Encode's default library name, so values are compared, not bytes.
    // Comparing optionals makes a failed second decode count as a difference.
    EXPECT_EQ(SaveFileFormat::Decode(SaveFileFormat::Encode(*decoded)).Optional(), decoded.Optional())
        << entry.path();
  }
  // A folder that is empty, or where nothing decodes, would otherwise pass without testing
  // anything.
  EXPECT_GT(files, 0u);
  EXPECT_GT(accepted, 0u);
}

// Two files written by an independent writer of the same stream layout (tests/data/save/README.md).
TEST(SaveFileFormat, ReadsAndWritesTheIndependentWritersFiles) {
  const std::string otherLibrary = "GameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  const std::pair<const char*, NewGameData> files[] = {{"defaults.fun", SaveValues(10, 10, 1, 1, 0, 0, 0)},
                                                       {"midgame.fun", SaveValues(10, 10, 4, 7, 0, 0, 0)}};
  for (const auto& [name, values] : files) {
    SCOPED_TRACE(name);
    std::ifstream in(std::filesystem::path(SOURCE_DIR) / "tests/data/save" / name, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The 64-character library name in place of the 3 letters in kKnownFile turns 189 bytes into
    // 250; its length still fits one prefix byte.
    ASSERT_EQ(bytes.size(), 250u);
    Result<NewGameData> decoded = SaveFileFormat::Decode(bytes);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(*decoded, values);
    EXPECT_EQ(SaveFileFormat::Encode(values, otherLibrary), bytes);
  }
}
