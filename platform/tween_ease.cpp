// Easing curves: progress 0..1 in, eased progress out.
#include <cmath>

#include "platform/tween.h"

// Turns linear progress into eased progress and pairs each Ease with its name. EaseValue answers
// both ends itself and picks a formula for the range between; the three bounce cases share one
// helper by mirroring and halving it. The name table repeats the enum's numbers by hand, so the
// two have to change together.
std::vector<std::pair<const char*, int>> EnumNames<Ease>::Values() {
  return {{"Linear", 0},       {"InQuad", 1},     {"OutQuad", 2},     {"InOutQuad", 3},    {"InCubic", 4},
          {"OutCubic", 5},     {"InOutCubic", 6}, {"InSine", 7},      {"OutSine", 8},      {"InOutSine", 9},
          {"InBack", 10},      {"OutBack", 11},   {"InOutBack", 12},  {"InBounce", 13},    {"OutBounce", 14},
          {"InOutBounce", 15}, {"InElastic", 16}, {"OutElastic", 17}, {"InOutElastic", 18}};
}

namespace {
// Four parabolas that meet at height 1: n equals d squared, so at t = 1/d the first gives exactly
// 1, and the later ones dip to 0.75, 0.9375 and 0.984375 before returning to 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;
}  // namespace

float EaseValue(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0. The elastic formulas miss the ends slightly
  // (about 1.0005 for OutElastic at 1), so both ends are returned exactly.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      // Dips to about -0.1 before it rises.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
      // about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
  }
  // Reached only by a number outside the enum, which then eases linearly.
  return t;
}
