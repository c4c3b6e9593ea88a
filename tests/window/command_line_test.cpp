// The command line's frame count and screenshot file: accepted together, refused alone or with
// the console, each refusal saying what is wrong.
#include "app/command_line.h"

#include <gtest/gtest.h>

// Feeds argument lists to ParseCommandLine and checks the Result it returns: accepted lists
// through the parsed fields, refused ones through a fragment of the error text.
TEST(CommandLineScreenshot, FramesAndScreenshotGoTogether) {
  Result<CommandLine> cl = ParseCommandLine({"--frames", "12", "--screenshot", "out.png"});
  ASSERT_TRUE(cl) << cl.Error();
  EXPECT_EQ(cl->frames, 12);
  EXPECT_EQ(cl->screenshot, "out.png");
  EXPECT_FALSE(cl->runtime.headless);
  // With --headless, a frame count is accepted without a screenshot file.
  Result<CommandLine> headless = ParseCommandLine({"--headless", "--frames", "3"});
  ASSERT_TRUE(headless) << headless.Error();

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // An empty file name and a missing value are separate cases with separate messages, while 0 and
  // a word both fail as not being a whole number.
  for (const Case& c :
       {Case{{"--screenshot", "out.png"}, "needs --frames"},
        Case{{"--frames", "0"}, "--frames needs a whole number"},
        Case{{"--frames", "ten"}, "--frames needs a whole number"},
        Case{{"--frames", "5", "--screenshot", ""}, "needs a file name"}, Case{{"--frames"}, "needs a value"},
        Case{{"--console", "--frames", "5", "--screenshot", "a.png"}, "console"}}) {
    Result<CommandLine> refused = ParseCommandLine(c.args);
    EXPECT_FALSE(refused) << c.args[0];
    EXPECT_NE(refused.Error().find(c.message), std::string::npos) << refused.Error();
  }
}
