// The device's local calendar date, for rewards that pay once a day. Dates are texts
// "YYYY-MM-DD", so that a later day is also the greater text.
#pragma once

#include <string>
#include <string_view>

namespace LocalDay {

// Today in the device's local time zone, or the pinned day.
std::string Today();
// Pins "today" to `day` for tests (an empty text unpins); every run starts unpinned.
void Pin(std::string day);
// `text` is a date of the form "YYYY-MM-DD".
bool IsDate(std::string_view text);

}  // namespace LocalDay
