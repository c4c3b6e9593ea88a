// The system share sheet for a subject and a body text. On Android it is the send intent offered
// through a chooser; on desktop the text goes to the clipboard (and a log line).
#pragma once

#include <string_view>

namespace Share {
// Offers `subject` and `body` (any text) to the apps that accept plain text.
void ShareText(std::string_view subject, std::string_view body);
}  // namespace Share
