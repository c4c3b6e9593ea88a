// How deeply JSON text nests, measured on the text before it is parsed. Parsing itself does not
// recurse, but copying, printing and reading a parsed tree do: every reader of outside JSON (data
// files, console arguments) refuses text nested deeper than kMaxJsonDepth before any of that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Far beyond any data file we write (scenes nest objects a few levels, values a few more).
inline constexpr int kMaxJsonDepth = 256;

// The deepest nesting of arrays and objects in `text`; brackets inside strings and comments do
// not count. Stops counting once `limit` is passed, so the answer is at most limit + 1.
inline int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth) {
  int depth = 0, deepest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return deepest;
}

// "" when `text` nests at most kMaxJsonDepth deep, else the reason to give with the file's name.
inline std::string JsonDepthProblem(std::string_view text) {
  if (JsonNestingDepth(text) <= kMaxJsonDepth) return {};
  return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}
