// The game's entry point: parses the command line, makes the runtime and runs the console, the
// window, or (with --headless, or when no window can open) the same loop without one.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/console.h"
#include "platform/base/log.h"
#include "platform/sdl/window_app.h"

namespace {
// Headless: frames at the fixed frame time, paced in real time, until the game quits.
int RunHeadless(Runtime& runtime, const CommandLine& cl) {
  auto next = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(runtime.Options().frameTime);
  for (int done = 0; !runtime.QuitRequested() && (cl.frames == 0 || done < cl.frames); ++done) {
    runtime.Frame(runtime.Options().frameTime);
    if (cl.frames > 0) continue;  // a counted run goes as fast as it can
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
    std::this_thread::sleep_until(next);
  }
  if (!cl.screenshot.empty()) {
    if (Status captured = CaptureScreenshot(runtime, cl.screenshot); !captured) {
      std::cerr << "game: screenshot: " << captured.Error() << "\n";
      return 1;
    }
  }
  return 0;
}

void LoadFirstScene(Runtime& runtime, const CommandLine& cl) {
  const auto& list = runtime.BuildList();
  if (cl.startScene.empty()) {
    if (!list.empty()) runtime.LoadScene(0);
  } else if (std::find(list.begin(), list.end(), cl.startScene) != list.end()) {
    runtime.LoadScene(cl.startScene);
  } else {
    static_cast<void>(runtime.LoadSceneNow(
        cl.startScene));  // a scene outside the build list (demos, tools); it logs a bad name
  }
}
}  // namespace

int main(int argc, char** argv) {
  Result<CommandLine> parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::cerr << "game: " << parsed.Error() << "\n" << CommandLineUsage();
    return 2;
  }
  CommandLine& cl = parsed.Value();
  if (cl.help) {
    std::cout << CommandLineUsage();
    return 0;
  }
  if (cl.console) cl.runtime.headless = true;

  std::unique_ptr<WindowApp> window;
  bool windowFailed = false;  // the reason is already said
  if (!cl.runtime.headless) {
    WindowOptions options;
    options.width = cl.runtime.screenWidth;
    options.height = cl.runtime.screenHeight;
    options.vsync = cl.screenshot.empty();  // a capture run goes as fast as it can
    if (Result<std::unique_ptr<WindowApp>> opened = WindowApp::Open(options)) {
      window = std::move(opened).Value();
    } else {
      std::cerr << "game: no display (" << opened.Error() << "); running headless\n";
      cl.runtime.headless = true;
      windowFailed = true;
    }
  }
  Runtime runtime(cl.runtime);

  if (cl.console) {
    // The console starts empty: scripts load what they need.
    Console console(runtime);
    if (!cl.script.empty()) {
      std::ifstream script(cl.script);
      if (!script) {
        std::cerr << "game: cannot read script " << cl.script << "\n";
        return 2;
      }
      return console.Run(script, std::cout);
    }
    return console.Run(std::cin, std::cout);
  }

  if (window) {
    if (Status attached = window->Attach(runtime); !attached) {
      std::cerr << "game: the renderer could not start (" << attached.Error() << "); running headless\n";
      window.reset();
      windowFailed = true;
    }
  }
  LoadFirstScene(runtime, cl);
  if (!window) {
    if (!windowFailed) std::cerr << "game: running headless (--headless)\n";
    return RunHeadless(runtime, cl);
  }
  WindowRunOptions run;
  run.frames = cl.frames;
  run.screenshotFile = cl.screenshot;
  run.fixedFrameTime = !cl.screenshot.empty();  // the same picture on every machine
  int code = window->Run(run);
  window->Detach();
  return code;
}
