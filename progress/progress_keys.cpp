/*
 * Builds composite keys by plain concatenation, without a separator: PurchasedCar(3) gives
 * "PurchasedCar3", and Card("P1") gives "PP1", its prefix added to the whole name.
 */
#include "progress/progress_keys.h"

namespace ProgressKeys {
std::string PurchasedCar(int index) { return "PurchasedCar" + std::to_string(index); }
std::string PlayerLock(int index) { return "PlayerLock" + std::to_string(index); }
std::string Hat(int number) { return "Hat" + std::to_string(number); }
std::string Glass(int number) { return "Glass" + std::to_string(number); }
std::string Card(std::string_view cardObjectName) { return "P" + std::string(cardObjectName); }
}  // namespace ProgressKeys
