// Fuzz target for the sprite decoder: any bytes must be refused with a reason, or give a picture
// within the size limit whose pixel buffer matches its size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<Texture> texture = DecodePng(bytes, "fuzz", error);
  if (!texture) {
    if (error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  if (texture->width < 1 || texture->height < 1 || texture->width > 8192 || texture->height > 8192)
    __builtin_trap();
  if (texture->rgba.size() != size_t(texture->width) * size_t(texture->height) * 4) __builtin_trap();
  return 0;
}
