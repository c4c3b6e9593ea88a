// The platform's game services: whether the local user is signed in, and reporting a score to a
// leaderboard. This build has a local service: the user is signed in when the stored setting
// kSignedInKey holds 1, and each accepted score is appended to the file kScoresFile in the data
// folder as "LEADERBOARD<TAB>SCORE\n" (the newest kMaxKeptScores lines are kept).
#pragma once

#include <functional>
#include <string_view>

namespace GameServices {
constexpr const char* kSignedInKey = "GameServices.SignedIn";
constexpr const char* kScoresFile = "leaderboard_scores.txt";
constexpr int kMaxKeptScores = 1000;

// Signed in: the setting holds 1 (false when no settings store is open).
bool IsSignedIn();
// Stores the signed-in state (the result of a sign-in, tests).
void SetSignedIn(bool signedIn);

// Reports `score` to the leaderboard `leaderboardId` (1..128 characters of letters, digits,
// '_', '.', '-'). `done`, when given, gets the result before this returns: true when the score was
// stored; false when not signed in, the identifier is not valid (one log line) or the file could
// not be written (one log line).
void ReportScore(long long score, std::string_view leaderboardId, const std::function<void(bool)>& done = {});
}  // namespace GameServices
