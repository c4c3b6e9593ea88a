// The byte layout of the save file: one NewGameData object in a binary object-stream layout
// (serialisation header, library record, class record with member names and types, the seven
// values, end marker), little-endian throughout.
//
// The reader knows this one layout and nothing else: it matches every fixed byte, the class name
// and the seven member names in order, skips the library name (any length, also empty), and
// refuses anything else: another class, other members, a truncated file, trailing bytes, or a file
// larger than kMaxSaveFileBytes. It loads no types and never allocates from a size the file states.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "progress/new_game_data.h"

namespace SaveFileFormat {

// The largest file the reader looks at, in bytes; ours are under 300.
inline constexpr size_t kMaxSaveFileBytes = 4096;
// The library name our writer records for the game's own types.
inline constexpr std::string_view kLibraryName = "CityBrawl.Progress";

// The file's bytes for `data`, naming `libraryName` as the library of the record's type.
std::string Encode(const NewGameData& data, std::string_view libraryName = kLibraryName);

// The record in a file's bytes, or a one-phrase reason for refusing them (for example "truncated
// in the member names").
Result<NewGameData> Decode(std::string_view bytes);

}  // namespace SaveFileFormat
