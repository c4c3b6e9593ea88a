// Mission points and managers on a small scene: a car entering a start point is stopped and
// released after the start sequence, the objective is typed a character at a time, a pick-up
// reveals the end point once and only for the hero on foot, and the end point completes the level
// once however many colliders of the hero enter it.
#include "combat/ai_manager.h"
#include "combat/check_point.h"
#include "combat/level1_manager.h"
#include "combat/level_flow.h"
#include "combat/open_world_manager.h"
#include "combat/pick_ip_item.h"
#include "common/level_cast.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/minimap.h"
#include "platform/physics.h"
#include "tests/support/runtime_fixture.h"

// The level around the mission: counts what the mission asks of it.
class MissionTestLevel : public Behaviour, public LevelFlow, public LevelCast {
 public:
  Ref<GameObject> car;
  int completed = 0, fades = 0, loadingShown = 0;
  void CompleteLevel() override { ++completed; }
  void FadeScreen() override { ++fades; }
  void ShowLoadingPanel() override { ++loadingShown; }
  GameObject* SelectedHero() const override { return nullptr; }
  GameObject* PlayerCar() const override { return car.Get(); }
  static void Describe(ClassInfo<MissionTestLevel>& c) {
    c.Inherit<Behaviour>().Field("car", &MissionTestLevel::car);
  }
};
REGISTER_CLASS(MissionTestLevel);

namespace {
// Start at the origin, end at x = 30 (hidden), pick-up at x = -30 revealing the end; the car parked
// at z = -20, the hero (two colliders) at z = 20; a plain "Car" box without the car kit at z = 40.
// `manager` is OpenWorldManager (typing `objective`) or Level1Manager.
std::string MissionScene(const std::string& objective, const std::string& manager = "OpenWorldManager") {
  std::string typing =
      manager == "OpenWorldManager"
          ? R"(, "Mission_Objective": ")" + objective +
                R"(", "Objective_text": "Canvas/Panel/Text:Text", "Objective_Panel": "Canvas/Panel")"
          : "";
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Level", "components": [{"type": "MissionTestLevel", "car": "Car"}]},
    {"template": "DrivableSedan", "name": "Car", "position": [0, 0, -20]},
    {"name": "Crate", "tag": "Car", "position": [0, 1, 40], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "Hero", "tag": "Player", "position": [0, 1, 20], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, {"type": "SphereCollider", "radius": 0.6}]},
    {"name": "Start", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [5, 3, 5]},
      {"type": "MinimapItem", "icon": "Marker"},
      {"type": "CheckPoint", "OnCheckPoint_Enter": [{"target": "Manager:)" +
         manager + R"(", "op": "StartPoint_Reached"}]}]},
    {"name": "End", "active": false, "position": [30, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [5, 3, 5]},
      {"type": "MinimapItem", "icon": "Marker"},
      {"type": "CheckPoint", "OnCheckPoint_Enter": [{"target": "Manager:)" +
         manager + R"(", "op": "EndPoint_Reached"}]}]},
    {"name": "Pickup", "position": [-30, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": "MinimapItem", "icon": "Marker"},
      {"type": "PickIpItem", "End_point": "End"}]},
    {"name": "Thug", "active": false, "position": [5, 0, 5]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "active": false, "children": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}]}]},
    {"name": "Manager", "components": [{"type": ")" +
         manager + R"(", "Start_Point": "Start", "End_point": "End",
      "Enemy": ["Thug"], "Level_Objectives": ["Pickup"])" +
         typing + R"(}]}
  ]})";
}
}  // namespace

class MissionFlow : public RuntimeTest {
 protected:
  void Load(const std::string& objective = "Go", const std::string& manager = "OpenWorldManager") {
    LoadScene(MissionScene(objective, manager));
    Frames(2);
  }
  void Put(const std::string& path, Vec3 at) {
    Find(path)->GetTransform().SetPosition(at);
    Frames(3);
  }
  MissionTestLevel& Level() { return *Get<MissionTestLevel>("Level"); }
  CarController& Car() { return *Get<CarController>("Car"); }
  bool Kinematic() { return Get<Rigidbody>("Car")->isKinematic; }
  bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
  std::string Typed() { return Get<Text>("Canvas/Panel/Text")->text; }
};

TEST_F(MissionFlow, CarEnteringTheStartIsStoppedThenReleasedAfterTheStartSequence) {
  Load();
  EXPECT_FALSE(Kinematic()) << "the level start releases the car";
  Put("Car", {0, 0.2f, 0});
  EXPECT_FLOAT_EQ(Car().brake, 1);
  EXPECT_TRUE(Kinematic());
  EXPECT_FALSE(Shown("Start"));
  EXPECT_TRUE(Get<MinimapItem>("Start")->removed);
  EXPECT_EQ(Level().fades, 1);
  EXPECT_FALSE(Shown("Thug"));
  RunFor(2.8);
  EXPECT_TRUE(Kinematic()) << "held behind the fade";
  RunFor(0.4);
  EXPECT_TRUE(Shown("Thug"));
  EXPECT_TRUE(Shown("Pickup"));
  EXPECT_FLOAT_EQ(Car().brake, 0);
  EXPECT_FALSE(Kinematic());
  EXPECT_TRUE(Log::CapturedContains("Objetive Activated"));
}

TEST_F(MissionFlow, OnlyTheHeroAndKitCarsTriggerAPoint) {
  Load();
  Put("Crate", {0, 1, 0});  // tagged "Car" but no car kit
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(Level().fades, 0);
  Put("Hero", {0, 1, 0});
  EXPECT_FALSE(Shown("Start"));
  EXPECT_EQ(Level().fades, 1) << "two colliders of one hero start one sequence";
  EXPECT_TRUE(Kinematic()) << "the start sequence holds the first car whoever came";
}

TEST_F(MissionFlow, ObjectiveOfTwentyCharactersTypesInTwoSecondsAndHidesFiveLater) {
  Load("Reach the marker now");  // 20 characters
  Get<Text>("Canvas/Panel/Text")->text = "> ";
  Get<OpenWorldManager>("Manager")->Show_Objectives();
  EXPECT_TRUE(Shown("Canvas/Panel"));
  RunFor(1.05);
  EXPECT_EQ(Typed(), "> Reach the ");
  RunFor(1.0);
  EXPECT_EQ(Typed(), "> Reach the marker now") << "appended to what the text held";
  RunFor(4.8);
  EXPECT_TRUE(Shown("Canvas/Panel"));
  RunFor(0.4);
  EXPECT_FALSE(Shown("Canvas/Panel"));
}

TEST_F(MissionFlow, PickUpRevealsTheEndPointOnceAndOnlyForTheHero) {
  Load();
  Put("Car", {-30, 0.2f, 0});
  EXPECT_TRUE(Shown("Pickup")) << "a car does not pick up";
  EXPECT_FALSE(Shown("End"));
  Put("Hero", {-30, 1, 0});
  EXPECT_TRUE(Shown("End"));
  EXPECT_FALSE(Shown("Pickup"));
  EXPECT_TRUE(Get<MinimapItem>("Pickup")->removed);
  // Hidden again and walked through again: the taken pick-up reveals nothing more.
  Find("End")->SetActive(false);
  Put("Hero", {-30, 1, 20});
  Put("Hero", {-30, 1, 0});
  EXPECT_FALSE(Shown("End"));
}

TEST_F(MissionFlow, EndPointCompletesOnceAndLoadsTheNextLevel) {
  Load();
  Find("End")->SetActive(true);
  Find("Hero")->GetTransform().SetPosition({30, 1, 0});
  Frames(1);
  EXPECT_EQ(Level().completed, 1);
  EXPECT_EQ(Level().loadingShown, 1);
  EXPECT_EQ(Level().fades, 1);
  EXPECT_FALSE(Shown("End"));
  EXPECT_TRUE(Get<MinimapItem>("End")->removed);
  EXPECT_FLOAT_EQ(Car().brake, 1) << "the end freezes the first car, though the hero came on foot";
  EXPECT_TRUE(Kinematic());
  for (int i = 0; i < 600 && Rt().ActiveScene()->Name() != "Gameplay"; ++i) Frames(1);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Gameplay");
}

TEST_F(MissionFlow, AfterAPursuerHasCaughtThePlayerTheEndPointWinsNothing) {
  std::string scene = MissionScene("Go");
  // A pursuer already at the player's car: it catches on its first frame.
  scene.insert(scene.rfind("]}"), R"(,
    {"name": "PursuerCar", "position": [2, 0, -20]},
    {"name": "Pursuer", "components": [{"type": "AIManager", "AICar": "PursuerCar"}]})");
  LoadScene(scene);
  Frames(2);
  ASSERT_TRUE(Get<AIManager>("Pursuer")->Caught());
  Find("End")->SetActive(true);
  Find("Hero")->GetTransform().SetPosition({30, 1, 0});
  Frames(1);
  EXPECT_EQ(Level().completed, 0);
}

// A career mission: the car that reached the start keeps its brake on, on a dynamic body; the end
// point completes the level and stays, and no scene is loaded.
TEST_F(MissionFlow, CareerMissionKeepsTheBrakeAndStaysInTheScene) {
  Load("", "Level1Manager");
  Put("Car", {0, 0.2f, 0});
  EXPECT_FALSE(Shown("Start"));
  EXPECT_EQ(Level().fades, 1);
  RunFor(3.2);
  EXPECT_TRUE(Shown("Thug"));
  EXPECT_TRUE(Shown("Pickup"));
  EXPECT_FLOAT_EQ(Car().brake, 1);
  EXPECT_FALSE(Kinematic());
  Find("End")->SetActive(true);
  Put("Hero", {30, 1, 0});
  EXPECT_EQ(Level().completed, 1);
  EXPECT_EQ(Level().loadingShown, 0);
  EXPECT_TRUE(Shown("End"));
  EXPECT_TRUE(Get<MinimapItem>("End")->removed);
  Frames(30);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "TestScene");
}
