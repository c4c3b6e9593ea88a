// Fuzz target for the save-file reader: any bytes must be refused with a reason or accepted as a
// record that our own writer reproduces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "progress/save_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Result<NewGameData> decoded = SaveFileFormat::Decode(bytes);
  if (!decoded) {
    if (decoded.Error().empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  if (!decoded.Error().empty() || size > SaveFileFormat::kMaxSaveFileBytes) __builtin_trap();
  Result<NewGameData> again = SaveFileFormat::Decode(SaveFileFormat::Encode(*decoded));
  if (!again || !(*again == *decoded)) __builtin_trap();
  return 0;
}
