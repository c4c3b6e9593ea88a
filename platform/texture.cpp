// PNG decoding (stb_image, PNG only) and the per-run texture cache.
#include "platform/texture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "platform/base/log.h"
#include "platform/content_files.h"
#include "platform/runtime.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {
// A sprite's header is read before its pixels: a small file must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;
constexpr size_t kMaxFileBytes = 64u << 20;

// The decoder leaves no reason for some damaged files; a message must never be built from null.
std::string DecoderProblem() {
  const char* reason = stbi_failure_reason();
  return std::string("malformed PNG (") +
         (reason != nullptr && *reason != '\0' ? reason : "no reason given") + ")";
}

// The bytes without their empty image-data chunks, or nullopt when there are none. Such a chunk
// carries nothing, but the decoder copies its nothing from a null buffer, which is undefined.
std::optional<std::string> WithoutEmptyDataChunks(std::string_view png) {
  auto emptyData = [&](size_t at) {
    return at + 8 <= png.size() && png.substr(at, 8) == std::string_view("\0\0\0\0IDAT", 8);
  };
  auto chunkEnd = [&](size_t at) -> size_t {
    if (at + 12 > png.size()) return png.size();
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | uint8_t(png[at + size_t(i)]);
    return std::min<uint64_t>(png.size(), uint64_t(at) + 12 + length);
  };
  bool any = false;
  for (size_t at = 8; at < png.size() && !any; at = chunkEnd(at)) any = emptyData(at);
  if (!any) return std::nullopt;
  std::string kept(png.substr(0, 8));
  for (size_t at = 8; at < png.size();) {
    size_t end = chunkEnd(at);
    if (!emptyData(at)) kept.append(png.substr(at, end - at));
    at = end;
  }
  return kept;
}

// What a sprite that cannot be loaded shows instead: a magenta and black checkerboard that no
// designer would pick, so the fault is seen on screen and not only in the log.
std::unique_ptr<Texture> MakePlaceholder() {
  constexpr int kSide = 8;
  auto t = std::make_unique<Texture>();
  t->name = "placeholder";
  t->width = kSide;
  t->height = kSide;
  t->rgba.reserve(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      bool lit = ((x / 2) + (y / 2)) % 2 == 0;
      t->rgba.insert(t->rgba.end(), {uint8_t(lit ? 255 : 0), 0, uint8_t(lit ? 255 : 0), 255});
    }
  return t;
}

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
  std::optional<std::string> cleaned = WithoutEmptyDataChunks(bytes);
  if (cleaned) bytes = *cleaned;
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &channels)) {
    error = DecoderProblem();
    return std::nullopt;
  }
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
            std::to_string(kMaxSide) + " per side";
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = DecoderProblem();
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
  if (auto it = cache.find(name); it != cache.end())
    return it->second ? it->second.get() : PlaceholderTexture();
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
  const Texture* out = texture ? texture.get() : PlaceholderTexture();
  cache.emplace(std::string(name), std::move(texture));
  return out;
}

const Texture* PlaceholderTexture() {
  static const std::unique_ptr<Texture> placeholder = MakePlaceholder();
  return placeholder.get();
}

const Texture* LoadTexture(const SpriteAsset& sprite) {
  return sprite.Empty() ? nullptr : LoadTexture(sprite.name);
}
