/*
 * Measures how wide a line of text is in a DejaVu face, using stb_truetype and a font installed on
 * the system. LineWidth sums the advance of each code point; it answers 0 when the font cannot be
 * loaded, so callers should ask Available first.
 */
#include "tests/support/text_metrics.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace TextMetrics {
namespace {
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float unitsPerLine = 0;  // ascent - descent, in font units: the height a pixel size spans
  bool ok = false;
};

const Font& Load(bool bold) {
  // The fonts are static because stbtt_fontinfo keeps a pointer into `bytes`, which must therefore
  // stay alive and unchanged. A failed load is remembered too and not tried again.
  static Font fonts[2];
  static bool loaded[2] = {false, false};
  Font& f = fonts[bold];
  if (!loaded[bold]) {
    loaded[bold] = true;
    std::ifstream in(std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"),
                     std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!f.bytes.empty() && stbtt_InitFont(&f.info, f.bytes.data(), 0)) {
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
      f.unitsPerLine = float(ascent - descent);
      f.ok = f.unitsPerLine > 0;
    }
  }
  return f;
}

// The next code point of UTF-8 `text` at `at` (a stray byte reads as itself).
unsigned NextCodePoint(std::string_view text, size_t& at) {
  unsigned char lead = static_cast<unsigned char>(text[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask leaves the payload bits of the lead byte. For the bytes C3 A9, extra is 1, the mask
  // 1F leaves 3, and (3 << 6) | 29 hex gives E9 hex.
  unsigned cp = extra ? lead & (0x3F >> extra) : lead;
  for (; extra > 0 && at < text.size(); --extra)
    cp = (cp << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return cp;
}
}  // namespace

bool Available() { return Load(false).ok && Load(true).ok; }

float LineWidth(std::string_view text, float pixelSize, bool bold) {
  const Font& f = Load(bold);
  if (!f.ok) return 0;
  float units = 0;
  for (size_t at = 0; at < text.size();) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, int(NextCodePoint(text, at)), &advance, &lsb);
    units += float(advance);
  }
  // With 2400 units per line, a text of 1200 units at 20 pixels is 10 pixels wide.
  return units * pixelSize / f.unitsPerLine;
}

}  // namespace TextMetrics
