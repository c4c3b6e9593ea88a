// The console's answers for good and bad lines, over a small scene.
#include "app/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Offers the console one described member of each kind the tests need: int, float and object
// reference fields, a static, and ops with an int, a vector or no argument. `place` is not
// described, so only MoveBy's answer shows it.
class Counter : public Behaviour {
 public:
  int count = 0;
  float speed = 1;
  Ref<GameObject> friendObject;
  // Being static, it is not reset with the scene; the test that reads it sets it first.
  static inline int created = 0;
  Vec3 place;
  // Returns the new total, not the step, so repeated calls show in the answer that the component
  // keeps its state.
  int Increment(int by) { return count += by; }
  Vec3 MoveBy(Vec3 by) { return place = place + by; }
  void Reset() { count = 0; }
  static void Describe(ClassInfo<Counter>& c) {
    c.Field("count", &Counter::count)
        .Field("speed", &Counter::speed)
        .Field("friendObject", &Counter::friendObject)
        .Static("created", &Counter::created)
        .Op("Increment", &Counter::Increment)
        .Op("Reset", &Counter::Reset)
        .Op("MoveBy", &Counter::MoveBy);
  }
};
REGISTER_CLASS(Counter);

class ConsoleLines : public RuntimeTest {
 protected:
  // This override replaces the fixture's own SetUp, so that one is called explicitly, before
  // LoadScene and Rt() are used. Every test gets a fresh scene and console, and so a Counter
  // starting at 0.
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadScene(
        R"({"objects": [{"name": "HUD", "children": [{"name": "Score", "components": [{"type": "Counter"}]}]},
                              {"name": "Other"}]})");
    console = std::make_unique<Console>(Rt());
  }
  std::string Run(const std::string& line) { return console->Execute(line); }
  std::unique_ptr<Console> console;
};

TEST_F(ConsoleLines, GoodLinesAnswerWithValues) {
  // The lines run in order against one scene, and later answers rest on earlier ones: 5, then 2
  // more through @Counter gives 7, which the next line reads back. The hat has to be spawned
  // before its position can be read. When inserting a line, check the answers after it.
  const std::pair<const char*, const char*> cases[] = {
      {"call HUD/Score:Counter.Increment 5", R"({"ok":true,"value":5})"},
      {"call @Counter.Increment 2", R"({"ok":true,"value":7})"},
      {"get HUD/Score:Counter.count", R"({"ok":true,"value":7})"},
      {"set HUD/Score:Counter.friendObject Other", R"({"ok":true,"value":"Other"})"},
      {"get @Counter.friendObject", R"({"ok":true,"value":"Other"})"},
      {"set static Counter.created 3", R"({"ok":true,"value":3})"},
      {"get static Counter.created", R"({"ok":true,"value":3})"},
      {"call @Counter.Reset", R"({"ok":true,"value":null})"},
      {"call @Counter.MoveBy [1, 2.5, -3]", R"({"ok":true,"value":[1.0,2.5,-3.0]})"},
      {"spawn template:CosmeticHat1 4 0.5 -2 Hat", R"({"ok":true,"value":"Hat"})"},
      {"get Hat:Transform.position", R"({"ok":true,"value":[4.0,0.5,-2.0]})"},
      {"get HUD/Score.name", R"({"ok":true,"value":"Score"})"},

      {"# a comment gives no answer", ""},
      {"", ""},
  };
  // Answers are compared as exact text, so the order of the JSON members and the form of numbers
  // count: a vector component given as 1 comes back as 1.0.
  for (const auto& [line, answer] : cases) EXPECT_EQ(Run(line), answer) << line;
}

TEST_F(ConsoleLines, ATransformsWorldPositionAndRotationAreReadAndWritten) {
  // Under a parent moved by (10, 0, 0) and turned 90 degrees about y.
  Run("set HUD:Transform.localPosition [10, 0, 0]");
  Run("set HUD:Transform.localRotation [0, 90, 0]");
  auto value = [&](const std::string& line) { return Json::parse(Run(line))["value"]; };
  // Turning by an angle leaves small rounding errors, so each component may be off by just under
  // 0.001.
  auto near = [](const Json& v, Vec3 want) {
    return std::fabs(v[0].get<float>() - want.x) < 1e-3f && std::fabs(v[1].get<float>() - want.y) < 1e-3f &&
           std::fabs(v[2].get<float>() - want.z) < 1e-3f;
  };
  // Score has no offset of its own yet, so its world position is its parent's.
  EXPECT_TRUE(near(value("get HUD/Score:Transform.position"), {10, 0, 0}));
  Run("set HUD/Score:Transform.position [10, 0, 2]");
  // The world offset from the parent is (0, 0, 2). The parent's quarter turn carries local -x to
  // world +z, so undoing it gives (-2, 0, 0).
  EXPECT_TRUE(near(value("get HUD/Score:Transform.localPosition"), {-2, 0, 0}));
  EXPECT_TRUE(near(value("get HUD/Score:Transform.position"), {10, 0, 2}));
  Run("set HUD/Score:Transform.rotation [0, 180, 0]");
  // A world turn of 180 less the parent's 90 leaves 90 locally.
  EXPECT_TRUE(near(value("get HUD/Score:Transform.localRotation"), {0, 90, 0}));
}

TEST_F(ConsoleLines, BadLinesAnswerWithOneErrorAndTheConsoleGoesOn) {
  // 100,000 opening brackets followed by as many closing ones. The cases cut a balanced piece from
  // around the middle: substr(99'000, 2'000) holds 1,000 of each and substr(95'000, 10'000) holds
  // 5,000, both well over the limit of 256.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // Each line is paired with a fragment of its error, so the wording around the fragment can
  // change without breaking the test.
  const std::pair<std::string, const char*> cases[] = {
      {"call HUD/Score:Counter.Increment", "needs an argument of type int"},
      {"call HUD/Score:Counter.Increment lots", "expected an int"},
      {"call HUD/Score:Counter.Fly", "has no operation \"Fly\""},
      {"get HUD/Nope:Counter.count", "no object at \"HUD/Nope\""},
      {"get HUD/Score:Nope.count", "unknown class \"Nope\""},
      {"get Other:Counter.count", "\"Other\" has no Counter"},
      {"set HUD/Score:Counter.count", "usage: set TARGET.field VALUE"},
      {"set HUD/Score:Counter.friendObject Nowhere", "no object at \"Nowhere\""},
      {"get static Nope.x", "unknown class \"Nope\""},
      {"get justtext", "expected TARGET.name"},
      {"spawn NoSuchType", "unknown component class"},
      {"spawn template:CosmeticHat1 1 2", "usage: spawn template:NAME X Y Z [NAME]"},
      {"spawn template:CosmeticHat1 1 2 nan", "usage: spawn template:NAME X Y Z [NAME]"},
      {"spawn template:NoSuchTemplate 0 0 0", "NoSuchTemplate"},
      {"spawn template:../../etc/passwd 0 0 0", "bad template name"},
      {"call @Counter.MoveBy [1, 2]", "MoveBy: "},
      {"frames -1", "usage: frames N"},
      {"wait forever", "usage: wait SECONDS"},
      {"load NoSuchScene", "no scene named"},
      {"tree Missing", "no object at \"Missing\""},
      {"file ../../etc/passwd", "no file"},
      {"\xff\xfe garbage", "unknown command"},
      // Values that do not fit their field are refused, not wrapped or turned into infinity.
      {"set HUD/Score:Counter.speed 1e39", "within the float range"},
      {"set HUD/Score:Counter.speed -1e39", "within the float range"},
      {"set HUD/Score:Counter.count 4294967296", "integer out of range"},
      {"load 4294967296", "build position 4294967296 is out of range"},
      {"load -1", "out of range"},
      {"load ../../../x", "no scene named"},
      // Nesting that would run the stack out while copying or printing the argument.
      {"set HUD/Score:Counter.count " + deep.substr(99'000, 2'000),
       "set: the argument is nested deeper than 256"},
      {"call @Counter.Increment " + deep.substr(95'000, 10'000), "call: the argument is nested deeper"},
  };
  for (const auto& [line, fragment] : cases) {
    std::string answer = Run(line);
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing; the
    // assertion after it then stops the test and prints the line. This matters for the case with
    // invalid UTF-8 bytes, whose answer must still parse.
    Json parsed = Json::parse(answer, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << line << " -> " << answer;
    EXPECT_EQ(parsed["ok"], false) << line;
    EXPECT_NE(parsed["error"].get<std::string>().find(fragment), std::string::npos)
        << line << " -> " << answer;
  }
  // Count and speed still have their starting values, so none of the refused lines changed them in
  // part.
  EXPECT_EQ(Run("get HUD/Score:Counter.count"), R"({"ok":true,"value":0})");
  EXPECT_EQ(Run("get HUD/Score:Counter.speed"), R"({"ok":true,"value":1.0})");
}

TEST_F(ConsoleLines, AnOverlongLineIsCutWhileReadingAndAnsweredWithOneError) {
  // The reader keeps no more than the limit of a line, however long the line runs.
  std::istringstream in(std::string(3 * Console::kMaxLineBytes, 'x') + "\nget HUD/Score:Counter.count\nquit");
  std::string line;
  bool tooLong = false;
  // A cut line still counts as read: the call returns true and reports the cut through tooLong.
  ASSERT_TRUE(ReadConsoleLine(in, line, tooLong));
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(line.size(), Console::kMaxLineBytes);
  // The rest of the long line was dropped up to its line break, so this read starts at the next
  // command, and the flag is cleared again.
  ASSERT_TRUE(ReadConsoleLine(in, line, tooLong));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(line, "get HUD/Score:Counter.count");

  // The same through Run, whose whole output is compared: one error for the long line, then a
  // normal answer. There is no `quit` here, so the end of the input must end the loop.
  std::istringstream again(std::string(2 * Console::kMaxLineBytes, 'x') + "\nget HUD/Score:Counter.count\n");
  std::ostringstream out;
  console->Run(again, out);
  EXPECT_EQ(out.str(), "{\"ok\":false,\"error\":\"the line is too long\"}\n{\"ok\":true,\"value\":0}\n");
}

TEST(CommandLineParsing, AcceptsTheDocumentedFlagsAndRefusesOthers) {
  Result<CommandLine> cl = ParseCommandLine({"--headless", "--console", "--data-dir", "/tmp/x", "--seed", "7",
                                             "--dt", "0.02", "--screen", "800x600"});
  ASSERT_TRUE(cl) << cl.Error();
  EXPECT_TRUE(cl->runtime.headless && cl->console);
  EXPECT_EQ(cl->runtime.seed, 7u);
  EXPECT_EQ(cl->runtime.screenWidth, 800);
  // Each entry is a complete command line that must fail: a seed that is not a number, a zero time
  // step, a size without a height, an unknown flag, a flag without its value, and scenes given as
  // paths.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--seed", "x"},
                                                                            {"--dt", "0"},
                                                                            {"--screen", "800"},
                                                                            {"--bogus"},
                                                                            {"--data-dir"},
                                                                            {"--scene", "../../../x"},
                                                                            {"--scene", "/etc/passwd"}}) {
    Result<CommandLine> refused = ParseCommandLine(bad);
    EXPECT_FALSE(refused) << bad[0];
    // A refusal has to carry a message as well.
    EXPECT_FALSE(refused.Error().empty());
  }
}
}  // namespace

namespace {
// The flags of the README's table ("| `--flag VALUE` | meaning |"), with their value words.
std::vector<std::pair<std::string, std::string>> ReadmeFlags() {
  // The path starts at SOURCE_DIR, not at the directory the test runs in.
  std::ifstream in(std::string(SOURCE_DIR) + "/README.md");
  std::vector<std::pair<std::string, std::string>> flags;
  // Group 1 is the flag, group 2 its optional value word with the space before it, which substr(1)
  // drops below. A row starting "| `--seed N` |" gives {"--seed", "N"}; a flag without a value
  // gives an empty second string. The class [A-Zx] admits the small x of WxH.
  std::regex row(R"(^\| `(--[a-z-]+)( [A-Zx]+)?` \|)");
  for (std::string line; std::getline(in, line);)
    if (std::smatch m; std::regex_search(line, m, row))
      flags.emplace_back(m[1], m[2].matched ? m[2].str().substr(1) : "");
  return flags;
}
}  // namespace

// The README, --help and the parser know the same flags.
TEST(CommandLineParsing, ReadmeHelpAndParserListTheSameFlags) {
  const auto flags = ReadmeFlags();
  // If the README cannot be opened or its table changes form, the list comes back short or empty;
  // this stops the test before the loop can pass with nothing to check.
  ASSERT_GE(flags.size(), 10u);
  std::string usage = CommandLineUsage();
  std::set<std::string> inUsage;
  // Takes only flags that begin a line after exactly two spaces, so a flag mentioned inside
  // another's description is not counted.
  std::regex flag(R"((?:^|\n)  (--[a-z-]+))");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), flag); it != std::sregex_iterator(); ++it)
    inUsage.insert((*it)[1]);
  std::set<std::string> inReadme;
  // A value each flag takes, as a user would give it.
  const std::map<std::string, std::string> sample = {{"FILE", "shot.png"}, {"DIR", "/tmp/x"},
                                                     {"NAME", "Gameplay"}, {"N", "5"},
                                                     {"SECONDS", "0.02"},  {"WxH", "800x480"}};
  for (const auto& [name, value] : flags) {
    inReadme.insert(name);
    std::vector<std::string> args = {name};
    // at() throws for a value word without a sample, so a new word in the README's table needs an
    // entry in the map above.
    if (!value.empty()) args.push_back(sample.at(value));
    // This flag is tried together with a frame count; the others are parsed alone.
    if (name == "--screenshot") args.insert(args.end(), {"--frames", "3"});
    Result<CommandLine> parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed) << name << ": " << parsed.Error();
  }
  // Comparing whole sets catches a flag missing from either side. The parser is tied in by the
  // loop above, which makes it accept every flag of the README.
  EXPECT_EQ(inReadme, inUsage);
}
