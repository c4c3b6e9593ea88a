// The key bindings file: sets of actions, keys by name, and a key bound twice refused.
#include "platform/kits/input_bindings.h"

#include "tests/support/runtime_fixture.h"

TEST(InputBindings, AKeyBoundTwiceInOneSetIsRefusedNamingBothActions) {
  InputBindings b;
  std::string error;
  // "j" and "J" name the same key, so the clash shows only once key names are compared without
  // regard to case. The two actions have "jump" between them, so comparing neighbours alone would
  // miss it.
  EXPECT_FALSE(InputBindings::Parse(
      Json::parse(R"({"onFoot": {"punch": ["j"], "jump": ["space"], "kick": ["k", "J"]}})"), b, error));
  EXPECT_NE(error.find("\"punch\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"kick\""), std::string::npos) << error;
  EXPECT_NE(error.find("onFoot"), std::string::npos) << error;
}

TEST(InputBindings, TheSameKeyInTwoSetsIsFineAndBadEntriesAreNamed) {
  InputBindings b;
  std::string error;
  // A key has to be unique only within its own set: E may serve "car" on foot and again in the
  // car.
  ASSERT_TRUE(
      InputBindings::Parse(Json::parse(R"({"onFoot": {"car": ["e"]}, "car": {"car": ["e"]}})"), b, error))
      << error;
  ASSERT_NE(b.FindSet("car"), nullptr);
  EXPECT_EQ(b.FindSet("car")->Find("car")->keys, std::vector<KeyCode>{KeyCode::E});

  struct Case {
    const char* text;
    const char* names;
  };
  // One case for each level of the file: an unknown key name, a bare string where an action needs
  // a list, and a list where a set needs an object.
  for (Case c :
       {Case{R"({"onFoot": {"jump": ["hyperspace"]}})", "hyperspace"},
        Case{R"({"onFoot": {"jump": "space"}})", "onFoot.jump"}, Case{R"({"onFoot": ["jump"]})", "onFoot"}}) {
    EXPECT_FALSE(InputBindings::Parse(Json::parse(c.text), b, error)) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }
}

class ShippedBindings : public RuntimeTest {};

TEST_F(ShippedBindings, TheGamesBindingsFileLoads) {
  InputBindings b;
  std::string error;
  ASSERT_TRUE(InputBindings::Load("input_bindings", b, error)) << error;
  // The file may hold more sets; these three have to be there.
  for (const char* set : {"onFoot", "car", "menus"}) EXPECT_NE(b.FindSet(set), nullptr) << set;
}
