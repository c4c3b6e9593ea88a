// WAV decoding and the per-run clip cache.
#include <cstring>
#include <map>
#include <memory>

#include "platform/audio.h"
#include "platform/content_files.h"

namespace {
// Turns WAV bytes into 16-bit samples and keeps the clips by name. LoadAudioClip looks in the
// cache first and on a miss reads the file and passes it to DecodeWav, which walks the chunks,
// checks the format and converts sample by sample through ToInt16. Failures are cached as null, so
// a bad file is read and logged once. The cache owns the clips; the pointers handed out hold until
// ResetClipCache clears it.
constexpr size_t kMaxWavBytes = 64u << 20;

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  return cache;
}
void ResetClipCache() { Cache().clear(); }
REGISTER_RUN_STATICS(ResetClipCache);

// Builds the little-endian value byte by byte, so neither the host's byte order nor the alignment
// of p matters.
uint32_t U32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t U16(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint16_t(b[0] | b[1] << 8);
}

// Wider integer samples keep their top 16 bits. 8-bit samples are unsigned around 128: 0 becomes
// -32768, 128 becomes 0 and 255 becomes 32512.
int16_t ToInt16(const char* p, int bits, bool isFloat) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    if (!std::isfinite(f)) f = 0;
    return int16_t(Clamp(f, -1.0f, 1.0f) * 32767.0f);
  }
  switch (bits) {
    case 8:
      return int16_t((int(b[0]) - 128) << 8);
    case 16:
      return int16_t(U16(p));
    case 24:
      return int16_t(uint16_t(b[1] | b[2] << 8));
    default:
      return int16_t(uint16_t(b[2] | b[3] << 8));  // 32-bit: the top 16 bits
  }
}
}  // namespace

std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string_view name, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(pos, 4);
    uint32_t size = U32(bytes.data() + pos + 4);
    pos += 8;
    // Compared with the bytes left rather than as pos + size, which could wrap for a huge size
    // where size_t has 32 bits.
    if (size > bytes.size() - pos) {
      error = "chunk \"" + std::string(id) + "\" runs past the end of the file (truncated)";
      return std::nullopt;
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "format chunk too short";
        return std::nullopt;
      }
      const char* f = bytes.data() + pos;
      format = U16(f);
      channels = U16(f + 2);
      // A rate above the int range turns negative and fails the range check below.
      rate = int(U32(f + 4));
      bits = U16(f + 14);
      // Extensible format: the real format tag leads the sub-format GUID.
      if (format == 0xFFFE && size >= 26) format = U16(f + 24);
      haveFormat = true;
    } else if (id == "data") {
      // Just a view: conversion waits until the loop ends, so the data chunk may come before the
      // format chunk.
      data = bytes.substr(pos, size);
      haveData = true;
    }
    pos += size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
  }
  bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32))) {
    error = "unsupported sample format " + std::to_string(format) + " (PCM integer or 32-bit float only)";
    return std::nullopt;
  }
  if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "unsupported sample size " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  if (channels < 1 || channels > 2) {
    error = std::to_string(channels) + " channels (mono or stereo only)";
    return std::nullopt;
  }
  if (rate < 8000 || rate > 192000) {
    error = "sample rate " + std::to_string(rate) + " outside 8000..192000";
    return std::nullopt;
  }
  // The checks above rule out a zero divisor. 24-bit stereo has 3 * 2 = 6 bytes a frame, so 12
  // bytes pass and 13 are refused; an empty chunk passes as a clip of length 0.
  size_t frameBytes = size_t(bits / 8) * size_t(channels);
  if (data.size() % frameBytes != 0) {
    error = "data ends inside a sample frame (truncated)";
    return std::nullopt;
  }
  AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = rate;
  clip.channels = channels;
  size_t count = data.size() / size_t(bits / 8);
  clip.samples.resize(count);
  for (size_t i = 0; i < count; ++i)
    clip.samples[i] = ToInt16(data.data() + i * size_t(bits / 8), bits, isFloat);
  return clip;
}

const AudioClip* LoadAudioClip(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string error;
  std::unique_ptr<AudioClip> clip;
  if (auto bytes = ContentFiles::Read(SoundKind::kFolder, name, SoundKind::kExtension, kMaxWavBytes, error)) {
    if (auto decoded = DecodeWav(*bytes, name, error))
      clip = std::make_unique<AudioClip>(std::move(*decoded));
    else
      error = "sounds/" + std::string(name) + ".wav: " + error;
  }
  if (!clip) Log::Error("Audio", "sound \"" + std::string(name) + "\" cannot be loaded: " + error);
  // Taken before the move, which empties clip; the decoded object itself stays at the same
  // address.
  const AudioClip* out = clip.get();
  cache.emplace(std::string(name), std::move(clip));
  return out;
}
