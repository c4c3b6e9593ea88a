/*
 * Numbers each incoming shove, appends it and drops the oldest beyond kKept.
 */
#include "platform/kits/car_shoves.h"

void CarShoveLog::Add(std::vector<CarShove> shoves) {
  for (CarShove& s : shoves) {
    s.serial = ++serial_;
    recent_.push_back(std::move(s));
  }
  if (recent_.size() > kKept) recent_.erase(recent_.begin(), recent_.end() - kKept);
}
