// The console's `screenshot FILE`: the current state drawn now and written as PNG.
#include "app/console.h"
#include "platform/sdl/window_app.h"

namespace {
ConsoleReply Screenshot(Runtime& rt, const ConsoleArgs& a) {
  if (a.rest.empty()) return ConsoleReply::Error("usage: screenshot FILE");
  std::string error = CaptureScreenshot(rt, a.rest);
  if (!error.empty()) return ConsoleReply::Error("screenshot: " + error);
  return ConsoleReply::Value(a.rest);
}
}  // namespace

REGISTER_CONSOLE_COMMAND("screenshot", "screenshot FILE", Screenshot);
