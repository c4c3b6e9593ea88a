/*
 * Picks a starting quality level from the graphics renderer's name and the screen size. The name
 * is matched against an ordered table of substrings, and a phone chip driving a very large screen
 * drops one level. At start a level already stored in the settings takes precedence, and the table
 * is consulted only when there is none. Choosing is kept apart from applying, so ChooseLevel
 * depends on its arguments alone.
 */
#include "platform/rendering_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/app.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"

namespace {
// Only Phone changes the outcome, through the screen size check; the other kinds keep their table
// level.
enum class Kind { Desktop, Phone, Software, Unknown };
struct Rule {
  // Must be written in lower case, or it can never match.
  const char* contains;  // in the lower-cased renderer name
  Kind kind;
  int level;
};
// First match wins: the more specific names come before their families.
constexpr Rule kRules[] = {
    {"llvmpipe", Kind::Software, 1},   {"softpipe", Kind::Software, 1},   {"swiftshader", Kind::Software, 1},
    {"software", Kind::Software, 1},   {"mali-4", Kind::Phone, 0},        {"mali-t6", Kind::Phone, 0},
    {"mali-t7", Kind::Phone, 0},       {"mali-t8", Kind::Phone, 1},       {"mali-g5", Kind::Phone, 1},
    {"mali-g6", Kind::Phone, 1},       {"mali-g7", Kind::Phone, 2},       {"mali", Kind::Phone, 1},
    {"adreno (tm) 3", Kind::Phone, 0}, {"adreno (tm) 4", Kind::Phone, 0}, {"adreno (tm) 5", Kind::Phone, 1},
    {"adreno (tm) 6", Kind::Phone, 2}, {"adreno (tm) 7", Kind::Phone, 2}, {"adreno", Kind::Phone, 1},
    {"powervr sgx", Kind::Phone, 0},   {"powervr", Kind::Phone, 1},       {"videocore", Kind::Phone, 0},
    {"apple", Kind::Phone, 2},         {"geforce", Kind::Desktop, 2},     {"nvidia", Kind::Desktop, 2},
    {"radeon", Kind::Desktop, 2},      {"amd", Kind::Desktop, 2},         {"intel", Kind::Desktop, 2},
};
constexpr long kLargeScreenPixels = 3000000;  // above a tall full-HD phone (2400 x 1080)
}  // namespace

namespace RenderQuality {
int ChooseLevel(std::string_view rendererName, int screenWidth, int screenHeight) {
  std::string name(rendererName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  Kind kind = Kind::Unknown;
  // A name that matches no rule keeps this middle level, whatever the screen.
  int level = 1;
  for (const Rule& rule : kRules)
    if (name.find(rule.contains) != std::string::npos) {
      kind = rule.kind;
      level = rule.level;
      break;
    }
  // "Adreno (TM) 650" is level 2 at 2400 x 1080 (2,592,000 pixels) but level 1 at 3200 x 1440
  // (4,608,000). Level 0 stays 0.
  if (kind == Kind::Phone && long(screenWidth) * long(screenHeight) > kLargeScreenPixels)
    level = std::max(0, level - 1);
  return level;
}

void ApplyAtStart(std::string_view rendererName, int screenWidth, int screenHeight) {
  // Without current settings the key is not looked up and the level is chosen from the hardware.
  if (Settings::Current() && Settings::HasKey(App::kQualityLevelKey)) {
    App::SetQualityLevel(Settings::GetInt(App::kQualityLevelKey, App::QualityLevelCount() - 1));
    return;
  }
  int level = ChooseLevel(rendererName, screenWidth, screenHeight);
  Log::Info("Rendering", "first start on \"" + std::string(rendererName) + "\" at " +
                             std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ": quality " +
                             App::QualityLevelSettings(level).name);
  App::SetQualityLevel(level);
}
}  // namespace RenderQuality
