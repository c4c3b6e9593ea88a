/*
 * Walks the argument list once from left to right, filling a CommandLine and stopping at the first
 * bad argument with a message that names it. A flag that takes a value consumes the argument after
 * it, and a flag given twice keeps the later value. Rules that involve two flags are checked only
 * after the loop, so the order in which flags are typed does not matter. Asking for help does not
 * end the parse: a bad argument elsewhere on the line still makes it fail.
 */
#include "app/command_line.h"

#include <charconv>

#include "platform/content_files.h"

namespace {
// std::stod throws both when there is no number and when it is out of range, and both end as false
// here. It also stops quietly at trailing text, so the count of used characters must match: "0.5s"
// uses 3 of 4 and is refused. It accepts "nan" and "inf", so callers have to check the range
// themselves.
bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

Result<CommandLine> Refuse(const std::string& why) { return Result<CommandLine>::Fail(why); }
}  // namespace

std::string CommandLineUsage() {
  // Kept the same as the README's table of flags (a test compares them).
  return "usage: game [FLAGS]\n"
         "  --headless          no window, no audio device, fixed frame time\n"
         "  --console           read console commands from standard input (implies --headless)\n"
         "  --script FILE       read console commands from FILE\n"
         "  --data-dir DIR      the persistent data folder (settings database, save file)\n"
         "  --content DIR       the content folder (default: content)\n"
         "  --scene NAME        start in this scene instead of build position 0\n"
         "  --seed N            the random seed of the run\n"
         "  --dt SECONDS        the headless frame time (default 1/60)\n"
         "  --screen WxH        the screen size (default 1280x720)\n"
         "  --frames N          run N frames, then quit\n"
         "  --screenshot FILE   with --frames: write the last frame to FILE as PNG\n"
         "  --help              this list\n";
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  // Set explicitly so that only --headless turns it on in this function, whatever RuntimeOptions
  // starts with.
  cl.runtime.headless = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and advances the loop's own index, so the
    // loop does not read it again as a flag. "--seed --dt" therefore makes "--dt" the seed text,
    // which the number check then refuses.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.runtime.headless = true;
    } else if (a == "--console") {
      cl.console = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--script") {
      if (!value(cl.script)) return Refuse(error);
      cl.console = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return Refuse(error);
      cl.runtime.dataDir = v;
    } else if (a == "--content") {
      if (!value(v)) return Refuse(error);
      cl.runtime.contentDir = v;
    } else if (a == "--scene") {
      if (!value(cl.startScene)) return Refuse(error);
      if (!ContentFiles::IsSafeName(cl.startScene)) {
        error = "--scene needs a scene name inside the content folder, got \"" + cl.startScene + "\"";
        return Refuse(error);
      }
    } else if (a == "--seed") {
      if (!value(v)) return Refuse(error);
      // from_chars skips no spaces and takes no plus sign. The end pointer must reach the end of
      // the text, so "12x" is refused, and a number too big for the seed's type is reported
      // through ec.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.runtime.seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number, got \"" + v + "\"";
        return Refuse(error);
      }
    } else if (a == "--dt") {
      if (!value(v)) return Refuse(error);
      double dt = 0;
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // too. 0 is refused and 1 is accepted.
      if (!ParseDouble(v, dt) || !(dt > 0 && dt <= 1)) {
        error = "--dt needs seconds between 0 and 1, got \"" + v + "\"";
        return Refuse(error);
      }
      cl.runtime.frameTime = dt;
    } else if (a == "--screen") {
      if (!value(v)) return Refuse(error);
      int w = 0, h = 0;
      char x = 0;
      if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 16384 ||
          h > 16384) {
        error = "--screen needs WIDTHxHEIGHT, got \"" + v + "\"";
        return Refuse(error);
      }
      cl.runtime.screenWidth = w;
      cl.runtime.screenHeight = h;
    } else if (a == "--frames") {
      if (!value(v)) return Refuse(error);
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.frames);
      // 0 must stay out of range because a frame count of 0 means the flag was not given.
      if (ec != std::errc() || p != v.data() + v.size() || cl.frames < 1 || cl.frames > 10'000'000) {
        error = "--frames needs a whole number from 1 to 10000000, got \"" + v + "\"";
        return Refuse(error);
      }
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return Refuse(error);
      // An empty name would look the same as no --screenshot at all and slip past the checks after
      // the loop.
      if (cl.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return Refuse(error);
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return Refuse(error);
    }
  }
  if (!cl.screenshot.empty() && cl.frames == 0) {
    error = "--screenshot needs --frames N (the frame to capture)";
    return Refuse(error);
  }
  // This also refuses --script with --screenshot, since --script turns the console on.
  if (!cl.screenshot.empty() && cl.console) {
    error = "--screenshot is for a run of frames; the console has its own screenshot command";
    return Refuse(error);
  }
  return cl;
}
