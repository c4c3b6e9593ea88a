/*
 * Turns floats into short text and splits UTF-8 text into characters.
 */
#include "common/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string FloatText(float value) {
  // Handled first because %G would print these as "NAN" and "INF".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
  return buffer;
}

std::vector<std::string> Utf8Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    // A character cut off by the text's end keeps just the bytes left: a three-byte lead with one
    // byte after it gives two.
    size_t length = std::min(Utf8Length(static_cast<unsigned char>(text[at])), text.size() - at);
    out.push_back(text.substr(at, length));
    at += length;
  }
  return out;
}
