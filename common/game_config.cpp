/*
 * Loads the game's text settings into a map when the runtime is built and answers lookups from it.
 * Get is the one way the free functions reach that map, so Has and OpenPage treat a missing
 * runtime, an absent key and an empty text alike.
 */
#include "common/game_config.h"

#include "platform/base/log.h"
#include "platform/browser.h"
#include "platform/scene_builder.h"

namespace {
constexpr std::string_view kTag = "GameConfig";
}  // namespace

GameConfigSystem::GameConfigSystem(Runtime& runtime) {
  std::filesystem::path file = runtime.Options().contentDir / GameConfig::kFile;
  if (!std::filesystem::exists(file)) {
    Log::Error(kTag,
               "no settings file " + file.string() + "; web addresses, leaderboard and share text are unset");
    return;
  }
  Json data;
  std::string error;
  if (!SceneBuilder::ParseFile(file, data, error)) {
    Log::Error(kTag, error);
    return;
  }
  if (!data.is_object()) {
    Log::Error(kTag, file.string() + ": expected an object of texts");
    return;
  }
  for (const auto& [key, value] : data.items()) {
    // A value of another type costs only its own key; the remaining settings are still loaded.
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      Log::Error(kTag, file.string() + ": \"" + key + "\" must be a text, got " + value.dump());
    }
  }
}
// After the rendering and UI systems; it takes part in no frame phase.
REGISTER_SYSTEM(GameConfigSystem);

namespace GameConfig {

std::string Get(std::string_view key) {
  if (!Runtime::Exists()) return {};
  auto* system = Runtime::Get().GetSystem<GameConfigSystem>();
  if (!system) return {};
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto it = system->Values().find(key);
  return it == system->Values().end() ? std::string() : it->second;
}

bool Has(std::string_view key) { return !Get(key).empty(); }

void OpenPage(std::string_view key) {
  std::string address = Get(key);
  if (address.empty()) {
    Log::Warning(kTag, "no address is set for \"" + std::string(key) + "\"; nothing opened");
    return;
  }
  Browser::OpenUrl(address);
}

}  // namespace GameConfig
