/*
 * Guards an indexed read of a sprite list: two sprites and index 2 give a logged error and an
 * empty sprite.
 */
#include "common/sprite_lookup.h"

#include <string>

#include "platform/base/log.h"

SpriteAsset SpriteAt(const std::vector<SpriteAsset>& sprites, size_t index, const char* what) {
  if (index < sprites.size()) return sprites[index];
  Log::Error("Menu", std::string(what) + " has " + std::to_string(sprites.size()) + " sprites; element " +
                         std::to_string(index) + " is missing");
  return {};
}
