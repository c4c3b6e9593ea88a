// PNG decoding (stb_image, PNG only) and the per-run texture cache.
#include "platform/texture.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/content_files.h"
#include "platform/log.h"
#include "platform/runtime.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {
constexpr int kMaxSide = 16384;
constexpr size_t kMaxFileBytes = 64u << 20;

// Decoded textures of this run, by name; a null entry remembers a name that failed (logged once).
std::map<std::string, std::unique_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache;
  return cache;
}
void ResetTextureCache() { Cache().clear(); }
REGISTER_RUN_STATICS(ResetTextureCache);
}  // namespace

std::optional<Texture> DecodePng(std::string_view bytes, std::string_view name, std::string& error) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  if (bytes.size() > size_t(INT32_MAX)) {
    error = "too large";
    return std::nullopt;
  }
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &channels)) {
    error = std::string("malformed PNG (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1..16384";
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("malformed PNG (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Texture t;
  t.name = std::string(name);
  t.width = w;
  t.height = h;
  t.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return t;
}

const Texture* LoadTexture(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<Texture> texture;
  if (auto bytes =
          ContentFiles::Read(SpriteKind::kFolder, name, SpriteKind::kExtension, kMaxFileBytes, error)) {
    if (auto decoded = DecodePng(*bytes, name, error))
      texture = std::make_unique<Texture>(std::move(*decoded));
    else
      error = "sprites/" + std::string(name) + ".png: " + error;
  }
  if (!texture) Log::Error("Texture", "sprite \"" + std::string(name) + "\" cannot be loaded: " + error);
  const Texture* out = texture.get();
  cache.emplace(std::string(name), std::move(texture));
  return out;
}

const Texture* LoadTexture(const SpriteAsset& sprite) {
  return sprite.Empty() ? nullptr : LoadTexture(sprite.name);
}
