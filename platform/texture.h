// Images for sprites, immediate-mode GUI textures and materials: PNG files under content/sprites/,
// decoded once per run (headless too, so layout code knows their sizes) and kept until the run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection.h"

// "sprite:NAME" in data names content/sprites/NAME.png.
struct SpriteKind {
  static constexpr const char* kPrefix = "sprite";
  static constexpr const char* kFolder = "sprites";
  static constexpr const char* kExtension = ".png";
};
using SpriteAsset = Asset<SpriteKind>;

struct Texture {
  std::string name;           // asset name, without folder or extension
  int width = 0;              // pixels, 1..8192
  int height = 0;             // pixels, 1..8192
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, 8 bits per channel, top row first
};

// The texture of sprite `name` (content/sprites/NAME.png), decoded on first use and cached for the
// run. Absent, unreadable or malformed files give the placeholder below and one error line per name;
// so does a name that tries to leave the sprites folder.
const Texture* LoadTexture(std::string_view name);
// The visible stand-in (a magenta checkerboard) for a sprite that failed to load.
const Texture* PlaceholderTexture();
// nullptr for an empty asset, without a log line.
const Texture* LoadTexture(const SpriteAsset& sprite);

// Decodes PNG bytes (any bit depth or colour type) to RGBA. nullopt with `error` set when the
// bytes are not a PNG, are damaged or declare a size beyond the limits above; the declared size is
// checked before any pixel is decoded.
std::optional<Texture> DecodePng(std::string_view bytes, std::string_view name, std::string& error);
