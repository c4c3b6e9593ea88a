/*
 * Turns a NewGameData into the save file's bytes and back. The same helpers build the fixed
 * stretches for both directions: Encode joins them around the library name and the values, while
 * Decode matches them through a Cursor that moves past one part after another. Fields gives both
 * directions the same value order. A change to a helper therefore changes what is written and what
 * is accepted together, and files saved before it no longer match. Decode stops at the first part
 * that does not fit and returns the reason.
 */
#include "progress/save_file_format.h"

#include <array>
#include <cstdint>

namespace {
constexpr std::string_view kClassName = "NewGameData";
// Must keep the order of Fields below: names are written from here and values from there, so a new
// member needs an entry in both and a larger size in both.
constexpr std::array<std::string_view, 7> kMemberNames = {
    "OpenWorld_Level", "Career_Level", "Open_Current_Level", "Career_Current_Level",
    "Coins",           "Gems",         "Current_Player"};

constexpr uint8_t kSerializationHeader = 0x00;
constexpr uint8_t kLibraryRecord = 0x0C;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kPrimitiveKind = 0x00;
constexpr uint8_t kInt32Type = 0x08;
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

void PutInt32(std::string& out, int32_t value) {
  // Shifts work on an unsigned copy, lowest byte first: 258 becomes 02 01 00 00, and -1 becomes FF
  // FF FF FF.
  uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// Length as a 7-bit variable-length integer, low bits first, then the bytes.
void PutString(std::string& out, std::string_view text) {
  uint32_t length = static_cast<uint32_t>(text.size());
  // The loop body runs at least once, so an empty text still gets its length byte 0. A length of
  // 300 gives AC 02: the low seven bits 2C with the continue bit set, then 2.
  do {
    uint8_t low = length & 0x7f;
    length >>= 7;
    out.push_back(static_cast<char>(length != 0 ? low | 0x80 : low));
  } while (length != 0);
  out.append(text);
}

// Everything before the library name, and everything from the class record up to the values:
// the reader compares these byte for byte.
std::string HeaderBytes() {
  std::string out;
  out.push_back(static_cast<char>(kSerializationHeader));
  PutInt32(out, kRootId);
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<char>(kLibraryRecord));
  PutInt32(out, kLibraryId);
  return out;
}

std::string ClassStartBytes() {
  std::string out;
  out.push_back(static_cast<char>(kClassWithMembersAndTypes));
  PutInt32(out, kRootId);
  return out;
}

std::string ClassNameBytes() {
  std::string out;
  PutString(out, kClassName);
  return out;
}

std::string MemberBytes() {
  std::string out;
  PutInt32(out, static_cast<int32_t>(kMemberNames.size()));
  for (std::string_view name : kMemberNames) PutString(out, name);
  // One byte per member: first all the kinds, then all the types, not in pairs.
  out.append(kMemberNames.size(), static_cast<char>(kPrimitiveKind));
  out.append(kMemberNames.size(), static_cast<char>(kInt32Type));
  PutInt32(out, kLibraryId);
  return out;
}

// The pointers lead into `data`, so they are valid only while it lives. Decode writes through
// them, which is why Encode, holding a const record, passes a copy.
std::array<int32_t*, 7> Fields(NewGameData& data) {
  return {&data.OpenWorld_Level, &data.Career_Level, &data.Open_Current_Level, &data.Career_Current_Level,
          &data.Coins,           &data.Gems,         &data.Current_Player};
}

// Reads forward through the bytes; every read checks what is left first.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}

  enum class Match { Same, Truncated, Different };
  Match Expect(std::string_view exact) {
    // With too few bytes left, a matching start means the file was cut off here; anything else is
    // different content. The cursor moves only on a full match.
    if (rest_.size() < exact.size())
      return exact.substr(0, rest_.size()) == rest_ ? Match::Truncated : Match::Different;
    if (rest_.substr(0, exact.size()) != exact) return Match::Different;
    rest_.remove_prefix(exact.size());
    return Match::Same;
  }
  bool Int32(int32_t& value) {
    if (rest_.size() < 4) return false;
    uint32_t bits = 0;
    // Begins with the last of the four bytes, the highest. The cast keeps a byte above 7F from
    // being sign-extended over the others.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(rest_[static_cast<size_t>(i)]);
    value = static_cast<int32_t>(bits);
    rest_.remove_prefix(4);
    return true;
  }
  // Skips a length-prefixed string; the length is checked against what is left, never allocated.
  // Answers the problem, or nullptr.
  const char* SkipString() {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      if (rest_.empty()) return "truncated in the library name";
      // Five groups of seven bits cover a 32-bit length; stopping here also keeps the shift below
      // at 28 or less.
      if (i == 5) return "a library name length of more than five bytes";
      uint8_t byte = static_cast<uint8_t>(rest_[0]);
      rest_.remove_prefix(1);
      length |= static_cast<uint32_t>(byte & 0x7f) << (7 * i);
      if ((byte & 0x80) == 0) break;
    }
    if (length > rest_.size()) return "truncated in the library name";
    rest_.remove_prefix(length);
    return nullptr;
  }
  bool AtEnd() const { return rest_.empty(); }
  size_t Left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

Result<NewGameData> Refuse(std::string problem) { return Result<NewGameData>::Fail(std::move(problem)); }
}  // namespace

namespace SaveFileFormat {

std::string Encode(const NewGameData& data, std::string_view libraryName) {
  std::string out = HeaderBytes();
  PutString(out, libraryName);
  out += ClassStartBytes();
  out += ClassNameBytes();
  out += MemberBytes();
  NewGameData copy = data;
  for (int32_t* field : Fields(copy)) PutInt32(out, *field);
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

Result<NewGameData> Decode(std::string_view bytes) {
  // Built on the first call and reused, since these parts are the same for every file.
  static const std::string header = HeaderBytes(), classStart = ClassStartBytes(),
                           className = ClassNameBytes(), members = MemberBytes(),
                           end(1, static_cast<char>(kMessageEnd));
  if (bytes.size() > kMaxSaveFileBytes)
    return Refuse("larger than " + std::to_string(kMaxSaveFileBytes) + " bytes");
  Cursor cursor(bytes);
  // Each fixed part in turn: what it is called in a message, its bytes, and what differs mean.
  auto expect = [&cursor](const std::string& exact, const char* part, const char* otherwise) -> Status {
    switch (cursor.Expect(exact)) {
      case Cursor::Match::Same:
        return Status::Ok();
      case Cursor::Match::Truncated:
        return Status::Fail(std::string("truncated in ") + part);
      case Cursor::Match::Different:
        return Status::Fail(otherwise);
    }
    return Status::Fail(otherwise);
  };
  if (Status s = expect(header, "the header", "not a save file (unknown header)"); !s) return s;
  if (const char* nameProblem = cursor.SkipString()) return Refuse(nameProblem);
  if (Status s = expect(classStart, "the class record", "no class record after the library name"); !s)
    return s;
  if (Status s = expect(className, "the class name", "a record of another class than NewGameData"); !s)
    return s;
  if (Status s = expect(members, "the member list", "members or types other than NewGameData's"); !s)
    return s;
  NewGameData data;
  // Any 32-bit value passes, also a negative one; only missing bytes are refused.
  for (int32_t* field : Fields(data))
    if (!cursor.Int32(*field)) return Refuse("truncated in the values");
  if (Status s = expect(end, "the end marker", "no end marker after the values"); !s) return s;
  if (!cursor.AtEnd()) return Refuse(std::to_string(cursor.Left()) + " bytes of trailing garbage");
  return data;
}

}  // namespace SaveFileFormat
