// Opening a web address in the device's browser.
#pragma once

#include <string_view>

namespace Browser {
// Opens `url` in the device's browser (SDL's URL opener in a window; never through a shell).
// Only http:// and https:// addresses are opened; an empty address or any other scheme does
// nothing but log one line.
void OpenUrl(std::string_view url);
}  // namespace Browser
