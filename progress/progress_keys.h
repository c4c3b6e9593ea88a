// The keys the game keeps in the progress store, with the value each reads as while absent.
// Composite keys are a prefix followed directly by a decimal number or a card's object name.
#pragma once

#include <string>
#include <string_view>

namespace ProgressKeys {

// Balances and choices.
inline constexpr std::string_view TotalCash = "TotalCash";      // int, absent: 0
inline constexpr std::string_view TotalReward = "TotalReward";  // int, absent: 100 (through GameDataa)
inline constexpr int TotalRewardDefault = 100;
inline constexpr std::string_view SelectedPlayer = "SelectedPlayer";  // hero index, absent: 0
inline constexpr std::string_view UnlockCar = "UnlockCar";            // 0/1, absent: 0
inline constexpr std::string_view SelectedCar = "SelectedCar";        // int, written only
inline constexpr std::string_view DailyReward = "DailyReward";        // text, written only ("false")
inline constexpr std::string_view DailyRewardDay =
    "DailyRewardDay";  // text "YYYY-MM-DD" of the last daily reward

// Menu and settings flags.
inline constexpr std::string_view Music = "music";  // 0: audio plays, 1: paused; absent: 0
inline constexpr std::string_view Sound = "sound";  // 0/1, written only
inline constexpr std::string_view IsLevelSelection = "isLevelSelection";  // 0/1, absent: 0
inline constexpr std::string_view Facebook = "facebook";                  // reward paid, 0/1, absent: 0
inline constexpr std::string_view Twitter = "twitter";                    // reward paid, 0/1, absent: 0
inline constexpr std::string_view Mode = "mode";                          // mission 1 to 4, written only

// Grid progress (through GameDataa).
inline constexpr std::string_view CurrentLevel = "currentLevel";  // open level buttons, 1 to 40
inline constexpr int CurrentLevelDefault = 1;
inline constexpr int CurrentLevelMax = 40;
inline constexpr std::string_view CurrentMission = "currentMission";  // open mission buttons, 1 to 4
inline constexpr int CurrentMissionDefault = 1;
inline constexpr int CurrentMissionMax = 4;

// "PurchasedCar" + store item index (0 to 5): the item is owned. 0/1, absent: 0.
std::string PurchasedCar(int index);
// "PlayerLock" + store-list entry index: the entry is owned. 0/1, absent: 0.
std::string PlayerLock(int index);
// "Hat1" to "Hat4" and "Glass1" to "Glass4" (`number` 1 to 4): that one is worn. 0/1, absent: 0.
std::string Hat(int number);
std::string Glass(int number);
// "P" + the card's scene-object name (for example "P1"): the character card is owned. 0/1, absent: 0.
std::string Card(std::string_view cardObjectName);

}  // namespace ProgressKeys
