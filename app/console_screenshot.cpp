// The console's `screenshot FILE`: the current state drawn now and written as PNG.
#include "app/console.h"
#include "platform/sdl/window_app.h"

namespace {
ConsoleReply Screenshot(Runtime& rt, const ConsoleArgs& a) {
  if (a.rest.empty()) return ConsoleReply::Error("usage: screenshot FILE");
  if (Status captured = CaptureScreenshot(rt, a.rest); !captured)
    return ConsoleReply::Error("screenshot: " + captured.Error());
  return ConsoleReply::Value(a.rest);
}
}  // namespace

REGISTER_CONSOLE_COMMAND("screenshot", "screenshot FILE", Screenshot);
