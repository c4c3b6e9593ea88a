#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"
#include "tests/platform/bullet/test_scene.h"

namespace phys {
namespace {
using test::AddBox;
using test::AddFloor;
using test::AddSphere;
using test::DrainReports;
using test::StepTimes;

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
};

// The reports of one step about the pair (a, b), as letters: E enter, S stay, X exit, C collision.
std::string PairLetters(const std::vector<Report>& reports, BodyId a, BodyId b) {
  std::string out;
  for (const Report& r : reports) {
    if (!((r.a == a && r.b == b) || (r.a == b && r.b == a))) continue;
    out += "ESXC"[int(r.kind)];
  }
  return out;
}

// Steps the world `steps` times, calling `advance` before each, and strings together what the
// pair (trigger, other) was told each step ("-" for nothing).
std::string Timeline(World& w, BodyId trigger, BodyId other, int steps,
                     const std::function<void(int)>& advance) {
  std::string line;
  for (int i = 0; i < steps; ++i) {
    advance(i);
    w.Step();
    std::vector<Report> reports = DrainReports(w);
    for (const Report& r : reports)
      if (r.kind != ReportKind::CollisionEnter && r.b == trigger && r.a == other)
        ADD_FAILURE() << "the trigger must be reported first";
    std::string letters = PairLetters(reports, trigger, other);
    line += letters.empty() ? "-" : letters;
  }
  return line;
}

// A body crosses a trigger at 0.1 m a step: whatever kind it is, the trigger hears one enter, a
// stay every step of overlap and one exit.
TEST_F(Reports, TriggerHearsEveryKindOfBodyPassThrough) {
  struct Case {
    const char* kind;
    std::function<BodyId(World&)> make;                     // the body crossing the trigger
    std::function<void(World&, BodyId, BodyId, int)> move;  // (world, trigger, body, step)
  } cases[] = {
      {"dynamic",
       [](World& w) {
         BodyId b = AddSphere(w, {-3, 0, 0}, 0.5f);
         w.SetUseGravity(b, false);
         w.SetVelocity(b, {5, 0, 0});
         return b;
       },
       [](World&, BodyId, BodyId, int) {}},
      {"kinematic",
       [](World& w) {
         return AddSphere(w, {-3, 0, 0}, 0.5f, BodyType::Kinematic);
       },
       [](World& w, BodyId, BodyId b, int i) {
         w.MoveKinematic(b, {{-3 + 0.1f * (i + 1), 0, 0}, {}});
       }},
      {"static (the trigger moves)",
       [](World& w) {
         return AddSphere(w, {0, 0, 0}, 0.5f, BodyType::Static);
       },
       [](World& w, BodyId t, BodyId, int i) {
         w.SetPose(t, {{3 - 0.1f * (i + 1), 0, 0}, {}});
       }},
      {"character",
       [](World& w) {
         CharacterDesc d;
         d.settings.height = 1;
         d.settings.radius = 0.5f;
         d.position = {-3, 0, 0};
         return w.CreateCharacter(d);
       },
       [](World& w, BodyId, BodyId b, int) {
         w.MoveCharacter(b, {0.1f, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    World w;
    bool triggerMoves = std::string(c.kind).starts_with("static");
    BodyId trigger = AddBox(w, {triggerMoves ? 3.0f : 0.0f, 0, 0}, {1, 1, 1},
                            triggerMoves ? BodyType::Kinematic : BodyType::Static, true);
    BodyId other = c.make(w);
    ASSERT_FALSE(other.IsNull()) << c.kind;
    std::string line = Timeline(w, trigger, other, 60, [&](int i) { c.move(w, trigger, other, i); });
    size_t enter = line.find('E'), exit = line.find('X');
    ASSERT_NE(enter, std::string::npos) << c.kind << ": " << line;
    ASSERT_NE(exit, std::string::npos) << c.kind << ": " << line;
    EXPECT_EQ(line.find_first_not_of('-'), enter) << c.kind << ": " << line;
    EXPECT_EQ(line.find_last_not_of('-'), exit) << c.kind << ": " << line;
    EXPECT_EQ(line.substr(enter + 1, exit - enter - 1), std::string(exit - enter - 1, 'S'))
        << c.kind << ": " << line;
    // The sphere and the 2 m box overlap over 3 m of travel: 30 steps, give or take one.
    EXPECT_NEAR(double(exit - enter), 30, 2) << c.kind << ": " << line;
  }
}

TEST_F(Reports, RestingBodyKeepsStayingWhileAsleep) {
  World w;
  AddFloor(w);
  BodyId trigger = AddBox(w, {0, 1, 0}, {2, 1, 2}, BodyType::Static, true);
  BodyId box = AddBox(w, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  std::string line = Timeline(w, trigger, box, 400, [](int) {});  // 8 s: long enough to sleep
  EXPECT_EQ(line, "E" + std::string(399, 'S'));
  EXPECT_TRUE(w.MovedBodies().empty());  // it is indeed asleep
}

// A trigger riding a parked car: nothing moves, so it sleeps and stops testing its pairs, yet it
// still reports what rests inside it, and a move wakes it for the very next step.
TEST_F(Reports, IdleMovedBodiesSleepKeepTheirOverlapsAndWakeOnTheirNextMove) {
  World w;
  AddFloor(w);
  BodyId zone = AddBox(w, {0, 1, 0}, {2, 1, 2}, BodyType::Kinematic, true);
  BodyId crate = AddBox(w, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  BodyId post = AddBox(w, {1.5f, 1, 0}, {0.2f, 1, 0.2f});
  BodyId gate = AddBox(w, {20, 1, 0}, {1, 1, 1}, BodyType::Static, true);
  BodyId cart = AddBox(w, {25, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  std::string crateLine, postLine, cartLine;
  auto step = [&] {
    w.Step();
    std::vector<Report> reports = DrainReports(w);
    auto letters = [&](BodyId other) {
      std::string l = PairLetters(reports, zone, other);
      return l.empty() ? "-" : l;
    };
    crateLine += letters(crate);
    postLine += letters(post);
    std::string c = PairLetters(reports, gate, cart);
    cartLine += c.empty() ? "-" : c;
  };
  for (int i = 0; i < 400; ++i) step();  // 8 s: long enough to sleep
  EXPECT_EQ(crateLine, "E" + std::string(399, 'S'));
  EXPECT_EQ(postLine, "E" + std::string(399, 'S'));
  EXPECT_FALSE(w.IsAwake(zone));
  EXPECT_FALSE(w.IsAwake(crate));
  EXPECT_FALSE(w.IsAwake(cart));
  EXPECT_FALSE(w.IsAwake(post));  // static: it only meets awake bodies

  crateLine = postLine = cartLine = "";
  w.MoveKinematic(zone, {{10, 1, 0}, {}});  // the car drives off
  w.MoveKinematic(cart, {{20, 1, 0}, {}});  // a sleeping cart pushed into the gate
  EXPECT_TRUE(w.IsAwake(zone));
  step();
  EXPECT_EQ(crateLine, "X");
  EXPECT_EQ(postLine, "X");
  EXPECT_EQ(cartLine, "E");
}

TEST_F(Reports, DisabledBodyExitsAndReentersItsTrigger) {
  World w;
  BodyId trigger = AddBox(w, {}, {2, 2, 2}, BodyType::Static, true);
  BodyId box = AddBox(w, {}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  std::string line = Timeline(w, trigger, box, 6, [&](int i) {
    if (i == 2) w.SetEnabled(box, false);
    if (i == 4) w.SetEnabled(box, true);
  });
  EXPECT_EQ(line, "ESX-ES");
}

TEST_F(Reports, BodyDestroyedWhileReportsAreReadIsNotReportedAgain) {
  World w;
  BodyId t1 = AddBox(w, {}, {2, 2, 2}, BodyType::Static, true);
  BodyId t2 = AddBox(w, {1, 0, 0}, {2, 2, 2}, BodyType::Static, true);
  BodyId doomed = AddBox(w, {}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  BodyId survivor = AddBox(w, {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  w.Step();
  int aboutDoomed = 0, aboutSurvivor = 0;
  Report r;
  while (w.NextReport(r)) {
    if (r.a == doomed || r.b == doomed) {
      ++aboutDoomed;
      w.DestroyBody(doomed);  // from inside the first report naming it
    }
    if (r.a == survivor || r.b == survivor) ++aboutSurvivor;
  }
  EXPECT_EQ(aboutDoomed, 1);
  EXPECT_EQ(aboutSurvivor, 2);  // both triggers overlap it
  w.Step();
  for (const Report& later : DrainReports(w)) {
    EXPECT_NE(later.kind, ReportKind::TriggerExit);
    EXPECT_TRUE(w.IsValid(later.a) && w.IsValid(later.b));
  }
  (void)t1;
  (void)t2;
}

TEST_F(Reports, CollisionEnterCarriesTheRelativeSpeed) {
  struct Case {
    const char* name;
    Vec3 aStart, aVelocity, bStart, bVelocity;
    bool withFloor;
    float expectedSpeed;
  } cases[] = {
      // Dropped from 2 m above the floor: hits at sqrt(2 g h).
      {"falling on the floor", {0, 2.5f, 0}, {}, {}, {}, true, std::sqrt(2 * 9.81f * 2)},
      {"head on", {-2, 5, 0}, {3, 0, 0}, {2, 5, 0}, {-3, 0, 0}, false, 6},
  };
  for (const Case& c : cases) {
    World w;
    BodyId floor = c.withFloor ? AddFloor(w) : BodyId{};
    BodyId a = AddSphere(w, c.aStart, 0.5f);
    w.SetVelocity(a, c.aVelocity);
    BodyId b = floor;
    if (!c.withFloor) {
      b = AddSphere(w, c.bStart, 0.5f);
      w.SetVelocity(b, c.bVelocity);
      w.SetUseGravity(a, false);
      w.SetUseGravity(b, false);
    }
    std::vector<Report> collisions;
    for (int i = 0; i < 150; ++i) {
      w.Step();
      for (const Report& r : DrainReports(w))
        if (r.kind == ReportKind::CollisionEnter) collisions.push_back(r);
    }
    ASSERT_EQ(collisions.size(), 1u) << c.name;  // touching on and on is one collision
    const Report& hit = collisions[0];
    EXPECT_TRUE((hit.a == a && hit.b == b) || (hit.a == b && hit.b == a)) << c.name;
    EXPECT_NEAR(hit.RelativeSpeed(), c.expectedSpeed, 0.25f) << c.name;
    EXPECT_LT(Dot(hit.relativeVelocity, hit.normal), 0) << c.name << ": the bodies were approaching";
  }
}

TEST_F(Reports, LayersThatDoNotMeetPassThroughEachOther) {
  World w;
  w.SetLayersCollide(1, 2, false);
  EXPECT_FALSE(w.LayersCollide(2, 1));
  BodyId floor = AddBox(w, {0, -0.5f, 0}, {5, 0.5f, 5}, BodyType::Static, false, 2);
  BodyId trigger = AddBox(w, {0, -3, 0}, {5, 1, 5}, BodyType::Static, true, 2);
  BodyDesc d;
  d.shape = ShapeDesc::Sphere(0.5f);
  d.type = BodyType::Dynamic;
  d.pose.position = {0, 1, 0};
  d.layer = 1;
  BodyId ball = w.CreateBody(d);
  for (int i = 0; i < 60; ++i) {
    w.Step();
    for (const Report& r : DrainReports(w))
      ADD_FAILURE() << "unexpected report between " << r.a.index << " and " << r.b.index;
  }
  EXPECT_LT(w.GetPose(ball).position.y, -5);
  // Changing the layers back lets the next ball land.
  w.SetLayersCollide(1, 2, true);
  d.pose.position = {0, 1, 0};
  BodyId second = w.CreateBody(d);
  StepTimes(w, 100);
  EXPECT_NEAR(w.GetPose(second).position.y, 0.5f, 0.05f);
  (void)floor;
  (void)trigger;
}

}  // namespace
}  // namespace phys
