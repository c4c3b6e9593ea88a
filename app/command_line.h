// The game's command line: how the app starts (window or headless, console, data folder, seed).
#pragma once

#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/runtime.h"

struct CommandLine {
  RuntimeOptions runtime;
  bool console = false;
  std::string script;      // console commands from this file instead of standard input
  std::string startScene;  // empty: build position 0
  int frames = 0;          // > 0: quit after this many frames
  std::string screenshot;  // write the last of `frames` frames here as PNG (needs --frames)
  bool help = false;
};

// Parses argv; fails on a bad argument, saying which and why.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineUsage();
