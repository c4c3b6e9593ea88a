/*
 * Formats menu numbers and picks toggle sprites with a bounds check.
 */
#include "frontend/cash_text.h"

#include <cstdio>

#include "platform/log.h"

std::string FloatText(float value) {
  char buffer[32];
  // Seven significant digits are kept, so 1234567 prints in full while 12345678 is rounded to
  // "1.234568E+07".
  std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
  return buffer;
}

SpriteAsset SpriteAt(const std::vector<SpriteAsset>& sprites, size_t index, const char* what) {
  if (index < sprites.size()) return sprites[index];
  Log::Error("Menu", std::string(what) + " has " + std::to_string(sprites.size()) + " sprites; element " +
                         std::to_string(index) + " is missing");
  return {};
}
