// Colliders, rigid bodies and character controllers in scenes: the hooks they drive and the queries.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
std::vector<std::string> contactLog;
float lastRelativeSpeed = 0;

// Writes each trigger and collision hook into the log as "label kind otherObject".
class ContactRecorder : public Behaviour {
 public:
  bool destroyOtherOnEnter = false;

  void OnTriggerEnter(Collider& other) override {
    Note("enter", other);
    if (destroyOtherOnEnter) Destroy(&other.GetGameObject());
  }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", *c.collider);
    lastRelativeSpeed = c.RelativeSpeed();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);  // hooks run inside the fixed step
  }
  static void Describe(ClassInfo<ContactRecorder>& c) {
    c.Inherit<Behaviour>().Field("destroyOtherOnEnter", &ContactRecorder::destroyOtherOnEnter);
  }

 private:
  void Note(const char* kind, Collider& other) {
    contactLog.push_back(GetGameObject().Name() + " " + kind + " " + other.GetGameObject().Name());
  }
};
REGISTER_CLASS(ContactRecorder);

int Count(const std::string& line) { return int(std::count(contactLog.begin(), contactLog.end(), line)); }

class PhysicsComponents : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    contactLog.clear();
  }
  float Y(const char* name) { return Find(name)->GetTransform().Position().y; }
};

constexpr const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactRecorder"}]})";

TEST_F(PhysicsComponents, BodyFallsOntoABoxAndCarriesItsObject) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Ball", "position": [0, 5, 0], "rotation": [0, 30, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"}]}]})");
  Frames(180);
  EXPECT_NEAR(Y("Ball"), 0.5f, 0.05f);
  EXPECT_LT(Get<Rigidbody>("Ball")->Speed(), 0.05f);
}

TEST_F(PhysicsComponents, TriggerHooksReachBothObjectsEvenWhenTimeCrawls) {
  for (float timeScale : {1.0f, 0.001f}) {
    SCOPED_TRACE(timeScale);
    Restart();
    contactLog.clear();
    LoadScene(R"({"objects": [
        {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ContactRecorder"}]},
        {"name": "Ball", "position": [-2, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5},
                        {"type": "Rigidbody", "useGravity": false, "velocity": [10, 0, 0]},
                        {"type": "ContactRecorder"}]}]})");  // 0.2 m a step: 10 steps of overlap
    Time::SetTimeScale(timeScale);
    RunFor(0.8);  // 40 fixed steps of game time
    EXPECT_EQ(Count("Gate enter Ball"), 1);
    EXPECT_EQ(Count("Ball enter Gate"), 1);
    EXPECT_EQ(Count("Gate exit Ball"), 1);
    EXPECT_EQ(Count("Ball exit Gate"), 1);
    EXPECT_NEAR(Count("Gate stay Ball"), 11, 1);  // each step of overlap, the first included
    EXPECT_EQ(Count("Gate stay Ball"), Count("Ball stay Gate"));
  }
}

// Frames of exactly one fixed step each, so a frame's hooks are one step's reports.
class TriggerSteps : public PhysicsComponents {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = PhysicsComponents::MakeOptions();
    o.frameTime = 0.02;
    return o;
  }
  // The hooks heard in the next step, in the order they ran.
  std::string Step() {
    contactLog.clear();
    Frames(1);
    std::string out;
    for (const std::string& line : contactLog) out += (out.empty() ? "" : ", ") + line;
    return out;
  }
};

TEST_F(TriggerSteps, OverlapStaysOnEveryStepItLastsTheFirstIncluded) {
  LoadScene(R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactRecorder"}]},
      {"name": "Next", "position": [5, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactRecorder"}]},
      {"name": "Crate", "position": [20, 0, 0],
       "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true},
                      {"type": "ContactRecorder"}]}]})");
  const std::string inZone = "Zone stay Crate, Crate stay Zone";
  EXPECT_EQ(Step(), "");
  Transform& crate = Find("Crate")->GetTransform();
  crate.SetPosition({0, 0, 0});  // put there by a script: the next step sees it there
  EXPECT_EQ(Step(), "Zone enter Crate, Crate enter Zone, " + inZone);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Step(), inZone) << "step " << i;  // resting, unmoved

  // Leaving play ends the overlap without exits; coming back enters afresh.
  Get<BoxCollider>("Crate")->SetEnabled(false);
  EXPECT_EQ(Step(), "");
  Get<BoxCollider>("Crate")->SetEnabled(true);
  EXPECT_EQ(Step(), "Zone enter Crate, Crate enter Zone, " + inZone);

  // A behaviour added during the overlap hears the next step.
  Find("Crate")->AddComponent<ContactRecorder>();
  EXPECT_EQ(Step(), inZone + ", Crate stay Zone");

  // Passing into the next volume: the old one hears the exit before the new one the enter.
  crate.SetPosition({5, 0, 0});
  EXPECT_EQ(Step(),
            "Zone exit Crate, Crate exit Zone, Crate exit Zone, Next enter Crate, Crate enter Next, Crate "
            "enter Next, "
            "Next stay Crate, Crate stay Next, Crate stay Next");
}

TEST_F(PhysicsComponents, KinematicSwitchFreezesAndReleases) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Crate", "position": [0, 6, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]})");
  Frames(60);
  EXPECT_FLOAT_EQ(Y("Crate"), 6);
  Get<Rigidbody>("Crate")->isKinematic = false;  // picked up at the next fixed step
  Frames(30);
  float falling = Y("Crate");
  EXPECT_LT(falling, 5.5f);
  Get<Rigidbody>("Crate")->SetKinematic(true);
  Frames(30);
  EXPECT_FLOAT_EQ(Y("Crate"), falling);
  Get<Rigidbody>("Crate")->isKinematic = false;  // released and thrown up at once
  Get<Rigidbody>("Crate")->SetVelocity({0, 3, 0});
  Frames(6);
  EXPECT_GT(Y("Crate"), falling);
  Frames(240);
  EXPECT_NEAR(Y("Crate"), 0.5f, 0.05f);
}

TEST_F(PhysicsComponents, ChildCollidersRideAlongWithTheirBody) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Cart", "position": [0, 3, 0],
       "components": [{"type": "BoxCollider", "size": [2, 1, 2]}, {"type": "Rigidbody"}],
       "children": [{"name": "Mast", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 0.2]}]}]}]})");
  Frames(150);
  EXPECT_NEAR(Y("Cart"), 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-3, 2.5f, 0}, {1, 0, 0}, hit));  // the mast, where the cart took it
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Mast");
  EXPECT_EQ(hit.GetRigidbody(), Get<Rigidbody>("Cart"));
}

TEST_F(PhysicsComponents, KinematicBodiesPushWhenCarriedAndJumpWhenPutFarAway) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Plough", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Crate", "position": [1.2, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Bystander", "position": [6, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
  Transform& plough = Find("Plough")->GetTransform();
  for (int i = 0; i < 60; ++i) {  // 1 m in a second, a little each frame
    plough.SetPosition(plough.Position() + Vec3{1.0f / 60, 0, 0});
    Frames(1);
  }
  EXPECT_GT(Find("Crate")->GetTransform().Position().x, 1.9f);  // pushed ahead of it
  plough.SetPosition({5.3f, 0.5f, 0});                          // a respawn partly into the bystander
  Frames(3);
  EXPECT_LT(Get<Rigidbody>("Bystander")->Speed(), 1.0f);
}

TEST_F(PhysicsComponents, CollisionHookCarriesTheRelativeSpeedToBothObjects) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Ball", "position": [0, 2.5, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"}, {"type": "ContactRecorder"}]}]})");
  Frames(150);
  EXPECT_EQ(Count("Ball hit Ground"), 1);
  EXPECT_EQ(Count("Ground hit Ball"), 1);
  EXPECT_NEAR(lastRelativeSpeed, std::sqrt(2 * 9.81f * 2), 0.3f);

  // A body that fell in and went to sleep was at rest when the next one lands on it: the speed is
  // the falling ball's alone.
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Crate", "position": [0, 3, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "ContactRecorder"}]}]})");
  Frames(240);  // fallen, settled and asleep
  contactLog.clear();
  GameObject* ball = Rt().CreateObject("Ball");
  ball->GetTransform().SetPosition({0, 3.5f, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  ball->AddComponent<Rigidbody>();
  Frames(60);
  EXPECT_EQ(Count("Crate hit Ball"), 1);
  EXPECT_NEAR(lastRelativeSpeed, std::sqrt(2 * 9.81f * 2), 0.3f);
}

TEST_F(PhysicsComponents, ObjectDestroyedInAHookIsNotReportedAgain) {
  LoadScene(R"({"objects": [
      {"name": "Trap1", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
                                       {"type": "ContactRecorder", "destroyOtherOnEnter": true}]},
      {"name": "Trap2", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
                                       {"type": "ContactRecorder", "destroyOtherOnEnter": true}]},
      {"name": "Victim", "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false},
                                        {"type": "ContactRecorder"}]}]})");
  Frames(10);
  int victimEnters = Count("Trap1 enter Victim") + Count("Trap2 enter Victim");
  EXPECT_EQ(victimEnters, 1);  // the first trap destroys it; the second never hears of it
  EXPECT_EQ(Count("Victim enter Trap1") + Count("Victim enter Trap2"), 0);
  EXPECT_EQ(Find("Victim"), nullptr);
  for (const std::string& line : contactLog) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
}

TEST_F(PhysicsComponents, MovedTransformsAndDeactivationMoveAndRemoveBodies) {
  LoadScene(R"({"objects": [
      {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]}]})");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  Find("Wall")->GetTransform().SetPosition({0, 0, 8});
  Frames(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
  EXPECT_EQ(&hit.GetTransform(), &Find("Wall")->GetTransform());
  Find("Wall")->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  Find("Wall")->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsComponents, QueriesUseLayersAndTheTriggerOption) {
  LoadScene(R"({"objects": [
      {"name": "Zone", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Enemy", "layer": 8, "position": [0, 0, 6], "components": [{"type": "CapsuleCollider"}]},
      {"name": "Wall", "position": [0, 0, 9], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]}]})");
  struct Case {
    uint32_t mask;
    TriggerQuery triggers;
    const char* expected;
  } cases[] = {
      {kAllLayers, TriggerQuery::Default, "Zone"},
      {kAllLayers, TriggerQuery::Ignore, "Enemy"},
      {~(1u << 8), TriggerQuery::Ignore, "Wall"},
      {1u << 8, TriggerQuery::Include, "Enemy"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, c.mask, c.triggers)) << c.expected;
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
  }
  EXPECT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 12}));  // the wall
  EXPECT_FALSE(Physics::Linecast({0, 0, 7}, {0, 0, 8}));  // short of it
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 5}, kAllLayers, TriggerQuery::Ignore));
  auto near = Physics::OverlapSphere({0, 0, 4.5f}, 1.2f);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0]->GetGameObject().Name(), "Zone");
  EXPECT_EQ(near[1]->GetGameObject().Name(), "Enemy");
}

TEST_F(PhysicsComponents, CharacterWalksThroughATriggerAndStaysOnTheGround) {
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Gate", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]},
                                                           {"type": "ContactRecorder"}]},
      {"name": "Hero", "position": [0, 0.2, 0],
       "components": [{"type": "CharacterController", "center": [0, 1, 0]}, {"type": "ContactRecorder"}]}]})");
  auto* hero = Get<CharacterController>("Hero");
  for (int i = 0; i < 180; ++i) {  // 3 s at 2 m/s under gravity, one move a frame
    hero->Move(Vec3{0, -9.81f * 0.1f, 2} * Time::DeltaTime());
    Frames(1);
  }
  EXPECT_TRUE(hero->IsGrounded());
  EXPECT_NEAR(Y("Hero"), 0, 0.03f);
  EXPECT_NEAR(Find("Hero")->GetTransform().Position().z, 6, 0.1f);
  EXPECT_EQ(Count("Gate enter Hero"), 1);
  EXPECT_EQ(Count("Hero enter Gate"), 1);
  EXPECT_EQ(Count("Gate exit Hero"), 1);
  EXPECT_GT(Count("Gate stay Hero"), 10);
}

TEST_F(PhysicsComponents, CharacterIsNotPushedByTheSolidBoxItCarries) {
  // The hero carries a solid box of its own that overlaps its capsule.
  LoadScene(std::string(R"({"objects": [)") + kGround + R"(,
      {"name": "Hero", "position": [0, 0.02, 0], "components": [{"type": "CharacterController", "center": [0, 1, 0]}],
       "children": [{"name": "Shield", "components": [{"type": "BoxCollider", "size": [0.6, 1.6, 0.6], "center": [0, 0.9, 0]}]}]}]})");
  Frames(2);
  auto* hero = Get<CharacterController>("Hero");
  for (int i = 0; i < 120; ++i) {  // 2 s at 2 m/s along x, held down on the ground
    hero->Move(Vec3{2, -2, 0} * Time::DeltaTime());
    Frames(1);
  }
  Vec3 at = Find("Hero")->GetTransform().Position();
  EXPECT_NEAR(at.y, 0, 0.03f);
  EXPECT_NEAR(at.x, 4, 0.1f);
  EXPECT_NEAR(at.z, 0, 0.03f);
  EXPECT_TRUE(hero->IsGrounded());
}

TEST_F(PhysicsComponents, MeshColliderFromABuiltInMeshHoldsABody) {
  LoadScene(R"({"objects": [
      {"name": "Floor", "scale": [2, 1, 2], "components": [{"type": "MeshCollider", "mesh": "mesh:plane"}]},
      {"name": "Ball", "position": [8, 3, 8], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})");
  Frames(150);
  EXPECT_NEAR(Y("Ball"), 0.5f, 0.05f);  // inside the 20 m plane, scaled from 10 m
}

TEST_F(PhysicsComponents, BadSizesAndSettingsAreReportedOnce) {
  LoadScene(R"({"settings": {"physics": {"gravity": [0, -20, 0], "wind": 3, "queriesHitTriggers": false}},
      "objects": [{"name": "Flat", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]}]})");
  Frames(5);
  EXPECT_TRUE(Log::CapturedContains("Flat:BoxCollider: no body: a box needs half extents above 0"));
  EXPECT_TRUE(Log::CapturedContains("settings.physics.wind is not a physics setting"));
  EXPECT_EQ(Physics::Gravity(), (Vec3{0, -20, 0}));
  EXPECT_FALSE(Physics::QueriesHitTriggers());
  size_t lines = std::count_if(Log::Captured().begin(), Log::Captured().end(),
                               [](const LogLine& l) { return l.text.find("no body") != std::string::npos; });
  EXPECT_EQ(lines, 1u);
}

}  // namespace

// The step keeps its collider-to-body links and applied fields between steps; each kind of change
// made outside the physics must still reach the body at the next step.
TEST_F(PhysicsComponents, BodiesFollowScriptMovesFieldWritesAndRigidbodiesComingAndGoing) {
  LoadScene(R"({"objects": [)" + std::string(kGround) + R"(,
      {"name": "Crate", "position": [0, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Shelf", "position": [5, 3, 0], "components": [{"type": "BoxCollider"}]}]})");
  Frames(30);
  ASSERT_NEAR(Y("Crate"), 0.5f, 0.05f);  // at rest, maybe asleep

  // A script moves a resting body: the next step starts from there.
  Find("Crate")->GetTransform().SetPosition({0, 10, 0});
  Frames(3);  // at 1/60 s a frame, two fixed steps
  EXPECT_GT(Y("Crate"), 9.5f);
  EXPECT_LT(Y("Crate"), 10.0f);

  // A field written directly (no setter) reaches the body at the next step.
  Get<Rigidbody>("Crate")->isKinematic = true;
  Frames(30);
  float held = Y("Crate");
  Frames(30);
  EXPECT_FLOAT_EQ(Y("Crate"), held);

  // A Rigidbody added at run time makes a static collider fall; removing it makes it hold again.
  Rigidbody* added = Find("Shelf")->AddComponent<Rigidbody>();
  Frames(20);
  float falling = Y("Shelf");
  EXPECT_LT(falling, 2.5f);
  Destroy(added);
  Frames(2);
  float stopped = Y("Shelf");
  Frames(20);
  EXPECT_FLOAT_EQ(Y("Shelf"), stopped);
  EXPECT_GT(stopped, 0.4f);
}

// A static collider left alone for a second rests, and the step no longer looks at it; each
// change of its own still reaches its body: a move of it or of an ancestor at the next step, a
// new parent (the old one destroyed in the same frame), a field written straight into it within
// half a second, a new layer at the next step, and a Rigidbody added to it.
TEST_F(TriggerSteps, RestingStaticCollidersFollowEveryChangeOfTheirs) {
  LoadScene(R"({"objects": [
      {"name": "Block", "children": [
        {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]},
      {"name": "Shed", "position": [10, -5, 0], "components": [{"type": "BoxCollider"}]}]})");
  PhysicsSystem& physics = *Rt().GetSystem<PhysicsSystem>();
  // The distance down to the first surface under (x, 5, 0), or -1 for none.
  auto drop = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 20) ? hit.distance : -1.0f;
  };
  auto settle = [&] {
    Frames(60);
    ASSERT_EQ(physics.RestingCount(), 2u);
  };
  settle();
  EXPECT_NEAR(drop(0), 3, 1e-3);

  Find("Block")->GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_NEAR(drop(5), 3, 1e-3);
  EXPECT_EQ(drop(0), -1);

  settle();
  Transform& wall = Find("Block/Wall")->GetTransform();
  wall.SetParent(&Find("Shed")->GetTransform(), false);  // now at (10, -4, 0)
  Destroy(Find("Block"));
  Frames(1);
  EXPECT_NEAR(drop(10), 8, 1e-3);
  EXPECT_EQ(drop(5), -1);

  settle();
  Get<BoxCollider>("Shed/Wall")->size = {1, 4, 1};  // its top now at y = -2
  Frames(26);
  EXPECT_NEAR(drop(10), 7, 1e-3);

  settle();
  Find("Shed/Wall")->SetLayer(5);  // told at once: the next step's queries see the new layer
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit, 20, ~(1u << 5)));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3) << "past the wall, onto the shed below it";
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit, 20, 1u << 5));
  EXPECT_NEAR(hit.distance, 7, 1e-3);

  settle();
  Find("Shed/Wall")->AddComponent<Rigidbody>();
  Frames(20);
  EXPECT_GT(drop(10), 7.5f);  // falling away below its old place
}

// A body the world has put to sleep rests too; every way of moving it again still reaches it: a
// push from another body (the world wakes it and its object follows), a script move at the next
// step, its Rigidbody's operations at once, and a field written straight into it within half a
// second.
TEST_F(PhysicsComponents, SleepingBodiesRestAndFollowEveryChange) {
  LoadScene(R"({"objects": [)" + std::string(kGround) + R"(,
      {"name": "Crate", "position": [0, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Pusher", "position": [-1.2, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]})");
  PhysicsSystem& physics = *Rt().GetSystem<PhysicsSystem>();
  auto X = [&](const char* name) { return Find(name)->GetTransform().Position().x; };
  auto settle = [&] {
    Frames(300);  // a fall, two seconds to fall asleep, one more to rest
    ASSERT_EQ(physics.RestingCount(), 3u) << "crate at " << X("Crate") << ", " << Y("Crate");
  };
  settle();

  for (int i = 1; i <= 60; ++i) {
    Find("Pusher")->GetTransform().SetPosition({-1.2f + 0.02f * float(i), 0.5f, 0});
    Frames(1);
  }
  EXPECT_GT(X("Crate"), 0.5f);
  Find("Pusher")->GetTransform().SetPosition({-5, 0.5f, 0});  // out of the way again

  settle();
  float pushedTo = X("Crate");
  Find("Crate")->GetTransform().SetPosition({pushedTo, 10, 0});
  Frames(3);
  EXPECT_GT(Y("Crate"), 9.5f);
  EXPECT_LT(Y("Crate"), 10.0f);

  settle();
  Get<Rigidbody>("Crate")->SetVelocity({0, 5, 0});
  Frames(3);
  EXPECT_GT(Y("Crate"), 0.6f);

  settle();
  Get<Rigidbody>("Crate")->isKinematic = true;
  Frames(26);
  EXPECT_TRUE(physics.World().IsKinematic(physics.BodyOf(*Get<BoxCollider>("Crate"))));
  Find("Crate")->GetTransform().SetPosition({pushedTo, 5, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(Y("Crate"), 5);

  settle();
  Get<Rigidbody>("Crate")->SetKinematic(false);
  Frames(20);
  EXPECT_LT(Y("Crate"), 4.5f);
}
