// Numeric ids for parameter and curve names, so per-frame calls skip string compares.
// The hash is fixed (32-bit FNV-1a) and usable at compile time: kSpeed = NameId::Of("Speed").
#pragma once

#include <cstdint>
#include <string_view>

struct NameId {
  uint32_t value = 0;
  static constexpr NameId Of(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<uint8_t>(c);
      h *= 16777619u;
    }
    return NameId{h};
  }
  constexpr bool operator==(const NameId&) const = default;
};
