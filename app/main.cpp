// The game's entry point: parses the command line, makes the runtime and runs the console, the
// headless loop or the window.
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/console.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::string error;
  auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "game: " << error << "\n" << CommandLineUsage();
    return 2;
  }
  if (cl->help) {
    std::cout << CommandLineUsage();
    return 0;
  }
  if (cl->console) cl->runtime.headless = true;
  Runtime runtime(cl->runtime);

  if (cl->console) {
    // The console starts empty: scripts load what they need.
    Console console(runtime);
    if (!cl->script.empty()) {
      std::ifstream script(cl->script);
      if (!script) {
        std::cerr << "game: cannot read script " << cl->script << "\n";
        return 2;
      }
      return console.Run(script, std::cout);
    }
    return console.Run(std::cin, std::cout);
  }

  if (!cl->startScene.empty()) runtime.LoadScene(cl->startScene);
  else if (!runtime.BuildList().empty()) runtime.LoadScene(0);
  // Headless without a console: run at the frame time in real time until the game quits.
  auto next = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(runtime.Options().frameTime);
  while (!runtime.QuitRequested()) {
    runtime.Frame(runtime.Options().frameTime);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
    std::this_thread::sleep_until(next);
  }
  return 0;
}
