// Fuzz target for the save-file reader: any bytes must be refused with a reason or accepted as a
// record that our own writer reproduces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "progress/save_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(bytes);
  if (!decoded.data) {
    if (decoded.problem.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  if (!decoded.problem.empty() || size > SaveFileFormat::kMaxSaveFileBytes) __builtin_trap();
  SaveFileFormat::Decoded again = SaveFileFormat::Decode(SaveFileFormat::Encode(*decoded.data));
  if (!again.data || !(*again.data == *decoded.data)) __builtin_trap();
  return 0;
}
