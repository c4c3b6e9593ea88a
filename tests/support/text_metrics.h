// Text widths as the window draws them: the DejaVu fonts' advance widths scaled so that a line is
// `pixelSize` tall, with no kerning, which is how the widget pass lays out its glyphs. For layout
// tests that run headless.
#pragma once

#include <string_view>

namespace TextMetrics {

// Whether the fonts are installed (the window falls back to a built-in font without them).
bool Available();
// Width in pixels of one line (no line breaks) of UTF-8 `text`.
float LineWidth(std::string_view text, float pixelSize, bool bold);

}  // namespace TextMetrics
