/*
 * Feeds the animation library faulty rigs, clips and controllers and checks what it reports and
 * what it keeps, then plays the shipped controllers to check the behaviour the game relies on. The
 * data tests build small JSON texts, add them to a library and look for the error text and for
 * assets that must or must not be there. The content tests load the shipped folder, give a
 * controller to an AnimationMachine, set its parameters and step it through Play(), which returns
 * the event operations crossed on the way. Rigs and clips have to be in the library before a
 * controller that names them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/platform/anim/anim_fixture.h"
#include "tests/platform/base/temp_folder.h"

namespace {

// The smallest valid clip: one second long, without bones, curves or events. The test controllers
// refer to it as C.A, and the DuplicateClip case collides with it.
const std::string kClip = R"({ "clips": { "C.A": { "duration": 1 } } })";

// `rest` goes in directly behind the states array, so it must be empty or begin with a comma.
// Parameter "x" is deliberately absent from the declarations, for the case that needs an unknown
// one.
std::string ControllerWith(const std::string& states, const std::string& rest = "") {
  return R"({ "rig": "humanoid", "parameters": [
      { "name": "b", "type": "bool" }, { "name": "f", "type": "float" },
      { "name": "t", "type": "trigger" } ], "states": )" +
         states + rest + "}";
}

struct BadFile {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest demands.
  const char* name;
  bool isClip;  // a clip file, else a controller file
  std::string text;
  std::string expected;  // the whole error must contain this
};

// Holds no state of its own: each case builds a new library, so nothing one file adds can
// influence the next.
class BadData : public ::testing::TestWithParam<BadFile> {};

// Each bad file yields one error naming the file, the place in it and what is wrong, and
// adds nothing to the library.
TEST_P(BadData, IsRejectedWithFilePathAndField) {
  AnimationLibrary library;
  // The shipped folder supplies the humanoid rig with its bone names, and base.json the clip C.A.
  // Without them a case would fail on an unknown rig or clip instead of on the fault it is about.
  ASSERT_TRUE(library.LoadFolder(kAnimationContent));
  ASSERT_TRUE(library.AddClips(kClip, "base.json"));
  const BadFile& bad = GetParam();
  Status added = bad.isClip ? library.AddClips(bad.text, "bad.json")
                            : library.AddController(bad.text, "bad.json", "bad");
  // Stops here if the file was accepted, as there would be no error text to examine.
  ASSERT_FALSE(added);
  const std::string& error = added.Error();
  EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
  EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
  EXPECT_EQ(library.FindController("bad"), nullptr);
  // The DuplicateClip file holds a good C.New beside the clashing C.A, so this also shows that a
  // file with one bad clip is dropped whole.
  EXPECT_EQ(library.FindClip("C.New"), nullptr);
}

// A valid list with a single state, for the cases whose fault lies in the transitions; it is state
// 0 and the only name a transition can reach.
const std::string kState = R"([ { "name": "A", "clip": "C.A" } ])";

// The expected places are paths into the JSON with indices from zero: /rotation/1/0 is the first
// number, the time, of the second key, here 1.5 in a clip that lasts 1 s. UnknownRig and
// DefaultOfWrongType also have an empty state list, yet the error must name the rig or the
// default. A new case needs just one entry here, with the fault placed so that its path is
// unambiguous.
INSTANTIATE_TEST_SUITE_P(
    Files, BadData,
    ::testing::Values(
        BadFile{"NotJson", false, "{ \"rig\": ", "not valid JSON"},
        BadFile{"UnknownClip", false, ControllerWith(R"([ { "name": "A", "clip": "Nope" } ])"),
                "/states/0/clip: unknown clip \"Nope\""},
        BadFile{"MisspeltField", false, ControllerWith(R"([ { "name": "A", "clip": "C.A", "lop": true } ])"),
                "/states/0/lop: unknown field"},
        BadFile{"UnknownRig", false, R"({ "rig": "robot", "states": [] })", "/rig: unknown rig"},
        BadFile{"UnknownParameter", false,
                ControllerWith(kState,
                               R"(, "anyState": [ { "to": "A", "conditions": [ { "parameter": "x" } ] } ])"),
                "/anyState/0/conditions/0/parameter: unknown parameter \"x\""},
        BadFile{
            "GreaterOnBool", false,
            ControllerWith(
                kState,
                R"(, "anyState": [ { "to": "A", "conditions": [ { "parameter": "b", "greater": 1 } ] } ])"),
            "/anyState/0/conditions/0/greater: \"greater\" and \"less\" test an int or float"},
        BadFile{
            "BoolWithoutTest", false,
            ControllerWith(
                kState,
                R"(, "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "b" } ] } ])"),
            "/transitions/0/conditions/0: parameter \"b\" is no trigger"},
        BadFile{"UnknownState", false,
                ControllerWith(kState, R"(, "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ])"),
                "/transitions/0/to: unknown state \"B\""},
        BadFile{"TransitionThatAlwaysFires", false,
                ControllerWith(kState, R"(, "transitions": [ { "from": "A", "to": "A" } ])"),
                "/transitions/0: a transition needs conditions or an exit time"},
        BadFile{
            "NegativeBlend", false,
            ControllerWith(kState,
                           R"(, "transitions": [ { "from": "A", "to": "A", "exitTime": 1, "blend": -1 } ])"),
            "/transitions/0/blend: blend duration must be at least 0"},
        BadFile{"NoStates", false, ControllerWith("[]"), "/states: a controller needs at least one state"},
        BadFile{
            "DefaultOfWrongType", false,
            R"({ "rig": "humanoid", "parameters": [ { "name": "i", "type": "int", "default": 1.5 } ], "states": [] })",
            "/parameters/0/default: expected a whole number"},
        BadFile{
            "DuplicateParameter", false,
            R"({ "rig": "humanoid", "parameters": [ { "name": "i", "type": "int" }, { "name": "i", "type": "bool" } ], "states": [] })",
            "/parameters/1/name: parameter \"i\" is declared twice"},
        BadFile{
            "KeyPastTheEnd", true,
            R"({ "clips": { "C.New": { "duration": 1, "bones": { "head": { "rotation": [[0, 0, 0, 0], [1.5, 0, 0, 0]] } } } } })",
            "/clips/C.New/bones/head/rotation/1/0: time 1.5"},
        BadFile{"KeysOutOfOrder", true,
                R"({ "clips": { "C.New": { "duration": 1, "curves": { "w": [[0.5, 1], [0.2, 0]] } } } })",
                "/clips/C.New/curves/w/1/0: key times must increase"},
        BadFile{
            "UnknownBone", true,
            R"({ "clips": { "C.New": { "duration": 1, "bones": { "tail": { "rotation": [[0, 0, 0, 0]] } } } } })",
            "/clips/C.New/bones/tail: unknown bone \"tail\""},
        BadFile{"EventWithoutOperation", true,
                R"({ "clips": { "C.New": { "duration": 1, "events": [ { "time": 0.5 } ] } } })",
                "/clips/C.New/events/0: missing field \"operation\""},
        BadFile{"DuplicateClip", true,
                R"({ "clips": { "C.New": { "duration": 1 }, "C.A": { "duration": 1 } } })",
                "/clips/C.A: a clip named \"C.A\" already exists"},
        BadFile{"ZeroDuration", true, R"({ "clips": { "C.New": { "duration": 0 } } })",
                "/clips/C.New/duration: duration must be at least 0.01 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationData, RigNeedsEveryBoneOnce) {
  AnimationLibrary library;
  // The rig defines only the hips, so the error has to name another required bone, the spine, and
  // no half-built rig may be left under "r".
  EXPECT_NE(
      library.AddRig(R"({ "bones": { "hips": { "node": "H", "position": [0, 1, 0] } } })", "rig.json", "r")
          .Error()
          .find("rig.json: /bones: missing field \"spine\""),
      std::string::npos);
  EXPECT_EQ(library.FindRig("r"), nullptr);
  // A folder that does not exist comes back as an error in the Status, like faulty data.
  EXPECT_NE(library.LoadFolder("/nonexistent").Error().find("no such animation folder"), std::string::npos);
}

// One faulty file in a folder costs only what it would have added: the rest of the folder loads,
// and the error names the faulty file alone.
TEST(AnimationData, AFaultyFileCostsOnlyItsOwnAssets) {
  TempFolder folder;
  auto write = [&](const std::string& path, const std::string& text) {
    // An ofstream does not create folders, so the file's parent has to exist before it is opened.
    std::filesystem::create_directories((folder.path() / path).parent_path());
    std::ofstream(folder.path() / path) << text;
  };
  // Has a spine but no hips: well-formed JSON that fails only on the missing bone.
  const std::string bones = R"("spine": {"node": "S", "position": [0, 0, 0]})";
  write("rigs/aa_broken.json", R"({ "bones": { )" + bones + " } }");  // read first, and faulty
  // The shipped rigs are copied in beside the broken one so that good.json finds its humanoid rig.
  for (const std::filesystem::path& file :
       std::filesystem::directory_iterator(std::string(kAnimationContent) + "/rigs"))
    std::filesystem::copy_file(file, folder.path() / "rigs" / file.filename());
  write("clips/c.json", kClip);
  write("controllers/good.json", R"({ "rig": "humanoid", "states": [{ "name": "A", "clip": "C.A" }] })");
  // Correct in itself, but its rig is the one that fails to load, so it has to fail as well and
  // gets an error line of its own.
  write("controllers/on_broken.json",
        R"({ "rig": "aa_broken", "states": [{ "name": "A", "clip": "C.A" }] })");

  AnimationLibrary library;
  // The status reports failure although most of the folder loads; the lookups below show that a
  // failed load still leaves usable assets behind.
  std::string error = library.LoadFolder(folder.path()).Error();
  EXPECT_NE(error.find("rigs/aa_broken.json: /bones: missing field \"hips\""), std::string::npos) << error;
  EXPECT_NE(error.find("controllers/on_broken.json"), std::string::npos) << error;
  // One newline also means the lines are joined without a trailing one.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;  // two files, two lines
  EXPECT_NE(library.FindRig("humanoid"), nullptr);
  EXPECT_NE(library.FindClip("C.A"), nullptr);
  EXPECT_NE(library.FindController("good"), nullptr);
  EXPECT_EQ(library.FindController("on_broken"), nullptr);
}

// The shipped controllers speak the parameter names the game writes and carry the events the
// game's operations wait for.
TEST(AnimationContent, ControllersHaveTheGamesParametersAndEvents) {
  AnimationLibrary library;
  ASSERT_TRUE(library.LoadFolder(kAnimationContent));
  // One row for each controller. Events are gathered only from the states listed in the row, so a
  // state whose clip carries a needed event must be listed too. An empty event list checks nothing
  // about events.
  struct Expect {
    const char* controller;
    std::vector<std::string> parameters;
    std::vector<std::string> states;
    std::vector<std::string> events;
  };
  for (const Expect& e : std::vector<Expect>{
           {"hero",
            {"punchR", "punchL", "kickR", "kickL", "SpecialAttack", "isGettingHit", "isDead"},
            {"Idle", "Walk", "Run", "PunchL", "PunchR", "KickL", "KickR", "SpecialAttack", "GetHit", "Death",
             "Shoot"},
            {}},
           {"enemy",
            {"run", "attack", "move", "shoot", "Death", "HitBullit", "isGettingHit", "isDead"},
            {"Run", "Move", "Attack", "Shoot", "Death", "Hit"},
            {"EnemyShooting"}},
           {"monster", {"Jump", "isDead"}, {"Jump", "Land"}, {}},
           {"character",
            {"IsAim", "Vertical", "Horizontal", "IsMove", "Steering", "AimAngle", "IsArmed", "IsReloadWeapon",
             "UseItem", "ItemIndex", "IsMelee", "leftFootWeight", "rightFootWeight", "FootstepCurve"},
            {"Idle", "Walk", "Run", "GetInCar", "Sit", "GetOutCar", "UseItem"},
            {"StartInteraction", "RetrieveControlToCharacter", "ShowItem", "HideItem", "UseItemFinished"}}}) {
    auto def = library.FindController(e.controller);
    ASSERT_NE(def, nullptr) << e.controller;
    for (const std::string& p : e.parameters)
      EXPECT_GE(def->FindParameter(NameId::Of(p)), 0) << e.controller << " " << p;
    // The operations of all the listed states go into one set: an event may sit in any of their
    // clips, and which one is not checked.
    std::set<std::string> operations;
    for (const std::string& s : e.states) {
      int index = def->FindState(s);
      // Must stop the test on a missing state, because the index is used on the states array in
      // the next step.
      ASSERT_GE(index, 0) << e.controller << " " << s;
      for (const ClipEvent& ev : def->states[index].clip->events) operations.insert(ev.operation);
    }
    for (const std::string& op : e.events) EXPECT_TRUE(operations.count(op)) << e.controller << " " << op;
  }
}

// The car-entry character's get-out ends the interaction at its very end, once, and then
// stands idle; the get-in starts the interaction.
TEST(AnimationContent, CarEntryRigRunsGetInSitGetOut) {
  AnimationLibrary library;
  ASSERT_TRUE(library.LoadFolder(kAnimationContent));
  AnimationMachine machine(library.FindController("character"));
  AnimationFrame frame;
  machine.SetTrigger("GetInCar");
  // Three seconds cover the whole get-in and some time in the seat, so a count of one also shows
  // that sitting does not start the interaction again.
  std::vector<std::string> fired = Play(machine, 3, 1 / 60.0f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Sit");
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "StartInteraction"), 1);
  // The foot weight is 0 in the seat and back at 1 once the character stands idle.
  EXPECT_FLOAT_EQ(*machine.GetFloat("leftFootWeight"), 0);
  machine.SetTrigger("GetOutCar");
  // The list is replaced, not extended, so the count below covers the get-out alone.
  fired = Play(machine, 3, 1 / 60.0f, frame);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "RetrieveControlToCharacter"), 1);
  EXPECT_EQ(machine.CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(*machine.GetFloat("leftFootWeight"), 1);
}

TEST(AnimationContent, EnemyShootsOncePerFireLoopWhileAttacking) {
  AnimationLibrary library;
  ASSERT_TRUE(library.LoadFolder(kAnimationContent));
  AnimationMachine machine(library.FindController("enemy"));
  AnimationFrame frame;
  machine.SetBool("attack", true);
  machine.SetBool("shoot", true);
  // Half a second to get into the Shoot state; events crossed in this time are thrown away, so the
  // count starts with the next call.
  Play(machine, 0.5f, 1 / 60.0f, frame);
  ASSERT_EQ(machine.CurrentStateName(), "Shoot");
  std::vector<std::string> fired = Play(machine, 4, 1 / 60.0f, frame);
  // 0.8 / 0.6 = 1.33 s a loop, so 4 s span three loops and cross the event three times, wherever
  // in the loop the count began.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "EnemyShooting"), 3);  // 0.8 s clip at 0.6: 1.33 s a loop
  // Death and the bullet hit are set before the same update, so the machine has to choose between
  // them, and two seconds leave room for a wrong return to show.
  machine.SetBool("Death", true);
  machine.SetTrigger("HitBullit");
  Play(machine, 2, 1 / 60.0f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Death");  // a bullet into the dead does not get up
}

}  // namespace

namespace {

// A punch pressed during a punch restarts it; a hit pose holds until the health component
// clears its flag; the dead stay down whatever is pressed.
TEST(AnimationContent, HeroStrikesRestartHitsHoldAndDeathEndsAll) {
  AnimationLibrary library;
  ASSERT_TRUE(library.LoadFolder(kAnimationContent));
  AnimationMachine hero(library.FindController("hero"));
  AnimationFrame frame;
  hero.SetTrigger("punchR");
  Play(hero, 0.3f, 1 / 60.0f, frame);
  ASSERT_EQ(hero.CurrentStateName(), "PunchR");
  // The second press comes 0.3 s into the punch. Had the first simply run on, the time 0.1 s later
  // would be larger than this one; a smaller value in the same state proves the restart.
  float before = hero.NormalizedTime();
  hero.SetTrigger("punchR");
  Play(hero, 0.1f, 1 / 60.0f, frame);
  EXPECT_EQ(hero.CurrentStateName(), "PunchR");
  EXPECT_LT(hero.NormalizedTime(), before);

  hero.SetBool("isGettingHit", true);
  // Two seconds with the flag still set show that the pose is held by the flag and does not end by
  // itself.
  Play(hero, 2, 1 / 60.0f, frame);
  EXPECT_EQ(hero.CurrentStateName(), "GetHit");
  hero.SetBool("isGettingHit", false);
  Play(hero, 0.5f, 1 / 60.0f, frame);
  EXPECT_EQ(hero.CurrentStateName(), "Idle");

  hero.SetBool("isDead", true);
  // Death is entered first, so what follows tests leaving it, not which state wins at the start.
  Play(hero, 0.5f, 1 / 60.0f, frame);
  // One trigger from each kind of strike, and the hit flag on top; a transition that ignored
  // isDead would lift the hero out of Death within the two seconds.
  for (const char* t : {"punchL", "kickR", "SpecialAttack", "Shoot"}) hero.SetTrigger(t);
  hero.SetBool("isGettingHit", true);
  Play(hero, 2, 1 / 60.0f, frame);
  EXPECT_EQ(hero.CurrentStateName(), "Death");
}

}  // namespace
