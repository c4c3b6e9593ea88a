// The local game service: the signed-in flag is a stored setting, scores go to a small file in
// the data folder, rewritten whole (atomically) with the new line appended.
#include "platform/game_services.h"

#include <algorithm>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/device.h"

namespace {
// Identifiers end up as a field of a line in the scores file: keep them to a plain alphabet so
// that no identifier can add lines or fields of its own.
bool ValidLeaderboardId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '.' || ch == '-';
  });
}

// The last `keep` whole lines of `text` (a torn last line, without its '\n', is dropped).
std::string LastLines(const std::string& text, int keep) {
  std::vector<size_t> starts;  // where each whole line begins
  size_t begin = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', begin)) {
    starts.push_back(begin);
    begin = nl + 1;
  }
  if (starts.empty() || keep <= 0) return {};
  size_t first = starts.size() > size_t(keep) ? starts[starts.size() - size_t(keep)] : 0;
  return text.substr(first, begin - first);
}

bool AppendScore(std::string_view leaderboardId, long long score) {
  std::string text;
  if (Files::Exists(GameServices::kScoresFile)) {
    auto old = Files::ReadAll(GameServices::kScoresFile, 1u << 20);
    if (!old) return false;  // unreadable: keep it as it is rather than replace it
    text = LastLines(*old, GameServices::kMaxKeptScores - 1);
  }
  text += std::string(leaderboardId) + "\t" + std::to_string(score) + "\n";
  return Files::WriteAtomically(GameServices::kScoresFile, text);
}
}  // namespace

namespace GameServices {
bool IsSignedIn() { return Settings::Current() && Settings::GetInt(kSignedInKey, 0) == 1; }

void SetSignedIn(bool signedIn) {
  if (!Settings::Current()) {
    Log::Error("GameServices", "no settings store is open; the signed-in state is not kept");
    return;
  }
  Settings::SetInt(kSignedInKey, signedIn ? 1 : 0);
}

void ReportScore(long long score, std::string_view leaderboardId, const std::function<void(bool)>& done) {
  bool accepted = false;
  if (!IsSignedIn()) {
    Log::Info("GameServices", "not signed in; the score is not reported");
  } else if (!ValidLeaderboardId(leaderboardId)) {
    Log::Error("GameServices", "leaderboard identifier \"" + std::string(leaderboardId) +
                                   "\" is not valid (1..128 letters, digits, '_', '.', '-')");
  } else if (AppendScore(leaderboardId, score)) {
    accepted = true;
    Device::MutableRecorded().reportedScores.emplace_back(std::string(leaderboardId), score);
  }
  if (done) done(accepted);
}
}  // namespace GameServices
