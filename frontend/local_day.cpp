#include "frontend/local_day.h"

#include <cctype>
#include <ctime>

#include "platform/per_run.h"

namespace LocalDay {
namespace {
// A pinned day (tests, the console) holds for one run; a new run reads the clock again.
struct PinnedDay {
  std::string day;
};
PerRunValues<PinnedDay> pinned;
}  // namespace

std::string Today() {
  if (!pinned.day.empty()) return pinned.day;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void Pin(std::string day) { pinned.day = std::move(day); }

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace LocalDay
