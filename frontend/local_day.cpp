#include "frontend/local_day.h"

#include <cctype>
#include <ctime>

#include "platform/runtime.h"

namespace LocalDay {
namespace {
std::string& Pinned() {
  static std::string day;
  return day;
}
void Unpin() { Pinned().clear(); }
REGISTER_RUN_STATICS(Unpin);
}  // namespace

std::string Today() {
  if (!Pinned().empty()) return Pinned();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void Pin(std::string day) { Pinned() = std::move(day); }

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace LocalDay
