// Fuzz target for the sound decoder: any bytes must be refused with a reason, or give a clip in
// the stated rate and channel ranges whose samples fill whole frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<AudioClip> clip = DecodeWav(bytes, "fuzz", error);
  if (!clip) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (clip->sampleRate < 8000 || clip->sampleRate > 192000) __builtin_trap();
  if (clip->channels != 1 && clip->channels != 2) __builtin_trap();
  if (clip->samples.size() % size_t(clip->channels) != 0) __builtin_trap();
  return 0;
}
