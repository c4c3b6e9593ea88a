// The game's outward settings: the web addresses its buttons open, the leaderboard identifier and
// the share text. They live in one file, content/config/game_settings.json, read when the runtime
// starts (a fresh read per run), so they change without a rebuild.
//
// The file is one JSON object of texts (comments allowed):
//   {"privacyPolicyPage": "https://...", "leaderboardId": "...", "shareSubject": "...", ...}
// A missing file, a malformed one or a value that is not a text gives one error line naming the
// file (and the key); the affected settings then read as absent. Unknown keys are kept and ignored.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace GameConfig {

// The file, relative to the content folder.
inline constexpr std::string_view kFile = "config/game_settings.json";

// The names of the settings the game reads.
inline constexpr std::string_view PrivacyPolicyPage = "privacyPolicyPage";  // boot screen, menus
inline constexpr std::string_view GameStorePage = "gameStorePage";          // "rate us" buttons
inline constexpr std::string_view DeveloperPage = "developerPage";          // "more games" (our own)
inline constexpr std::string_view OtherPublisherPage =
    "otherPublisherPage";                                             // the mission menu's "more apps"
inline constexpr std::string_view OtherGamePage = "otherGamePage";    // the main menu's other game
inline constexpr std::string_view OtherGamePage1 = "otherGamePage1";  // the level's two other games
inline constexpr std::string_view OtherGamePage2 = "otherGamePage2";
inline constexpr std::string_view FacebookPage = "facebookPage";
inline constexpr std::string_view TwitterPage = "twitterPage";
inline constexpr std::string_view LeaderboardId = "leaderboardId";
inline constexpr std::string_view ShareSubject = "shareSubject";
inline constexpr std::string_view ShareBody = "shareBody";

// The text under `key`; empty when it is absent (or there is no runtime).
std::string Get(std::string_view key);
// Whether `key` holds a non-empty text.
bool Has(std::string_view key);
// Opens the address under `key` in the device's browser. An absent or empty address opens
// nothing and logs one line naming the key; the browser itself refuses non-web addresses.
void OpenPage(std::string_view key);

}  // namespace GameConfig

// Holds the settings of one run; made with every runtime, which reads the file in its constructor.
class GameConfigSystem : public EngineSystem {
 public:
  explicit GameConfigSystem(Runtime& runtime);
  const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }
  // Replaces the settings (tests, tools); the file is not touched.
  void SetValue(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};
