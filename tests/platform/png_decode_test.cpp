// Damaged and oversized PNG files: one clear reason each, never a crash, and no decoding of a
// picture whose header asks for more memory than a sprite may take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "platform/texture.h"

namespace {
void Append32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

// A PNG signature and header chunk for a width x height RGBA picture, then `rest`. The decoder
// does not check chunk checksums, so they are left zero.
std::string PngHeader(uint32_t width, uint32_t height, const std::string& rest = {}) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  Append32(png, 13);
  png += "IHDR";
  Append32(png, width);
  Append32(png, height);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  Append32(png, 0);
  return png + rest;
}

std::string Chunk(const char* type, uint32_t declaredLength, const std::string& body = {}) {
  std::string c;
  Append32(c, declaredLength);
  return c + type + body;
}

TEST(PngDecode, DamagedFilesGiveAReasonEvenWhenTheDecoderHasNone) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      // An image-data chunk whose length runs past the end of any file: the decoder gives up
      // without naming a reason.
      {"overlong data chunk", PngHeader(16, 16, Chunk("IDAT", 0x80000000u)), "malformed PNG"},
      {"header only", PngHeader(16, 16), "malformed PNG"},
      {"not a PNG", "GIF89a", "not a PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The decoder's last reason is kept per thread; a fresh thread has none yet, as at start.
    std::string error;
    bool decoded = true;
    std::thread([&] { decoded = DecodePng(c.bytes, "x", error).has_value(); }).join();
    EXPECT_FALSE(decoded);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(PngDecode, DeclaredSizesBeyondTheLimitAreRefusedBeforeDecoding) {
  // A few hundred bytes that ask for gigabytes of pixels.
  for (auto [w, h] : {std::pair{8193u, 1u}, {1u, 8193u}, {8192u, 8193u}, {16384u, 16384u}}) {
    std::string error;
    EXPECT_FALSE(DecodePng(PngHeader(w, h, Chunk("IDAT", 8, std::string(8, '\0'))), "x", error));
    EXPECT_NE(error.find("image size " + std::to_string(w) + "x" + std::to_string(h)), std::string::npos)
        << error;
  }
}

TEST(PngDecode, PlaceholderIsASmallVisibleCheckerboard) {
  const Texture* p = PlaceholderTexture();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->rgba.size(), size_t(p->width) * size_t(p->height) * 4);
  EXPECT_EQ(p->rgba[0], 255);  // magenta
  EXPECT_EQ(p->rgba[1], 0);
  EXPECT_EQ(p->rgba[3], 255);        // opaque
  EXPECT_EQ(p->rgba[2 * 4 + 0], 0);  // the neighbouring square is black
}
}  // namespace
