/*
 * Formats a float for display, spelling out NaN and infinities itself because %G writes them
 * differently.
 */
#include "level/scene_lookup.h"

#include <cmath>
#include <cstdio>

std::string LevelScene::FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
  return buffer;
}
