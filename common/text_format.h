// Text forms shared by the menus and the level's displays: numbers kept as floats, and stepping
// through UTF-8 texts a whole character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A single-precision number in its general text form: at most seven significant digits, whole
// numbers without a decimal point, large ones in exponent form ("0", "1000", "12.5", "1E+07",
// "1.234568E+07"). Not-a-number prints "NaN", the infinities "Infinity" and "-Infinity".
std::string FloatText(float value);

// Length in bytes of the UTF-8 character that starts with byte `lead` (1 for a stray byte), so that
// typed texts appear a whole character at a time.
inline size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The characters of a UTF-8 text in order, each as its own bytes (a stray byte stands alone), for
// texts typed onto the screen one character at a time.
std::vector<std::string> Utf8Characters(const std::string& text);
