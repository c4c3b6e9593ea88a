// The framework character's input: keys to commands, the menu keys, and the car road through the
// bridge: the rig placed at the car on the car-in press, walking in only while the car stands, the
// flags following 2 s later, the car-out button while seated and standing, and the swap back to
// the on-foot hero 2 s after getting out.
#include <gtest/gtest.h>

#include "character/car_buttons.h"
#include "character/cgui.h"
#include "character/character.h"
#include "character/character_interaction.h"
#include "character/input_manager.h"
#include "character/interaction.h"
#include "platform/input.h"
#include "platform/kits/car_controller.h"
#include "tests/character/character_rig.h"
#include "tests/support/runtime_fixture.h"

namespace {

using State = CharacterInteraction::State;

class CharacterInput : public RuntimeTest {
 protected:
  InputManager& Input() { return *Get<InputManager>("Rig/Body"); }
};

TEST_F(CharacterInput, KeysBecomeCommandsAtWalkingOrRunningSpeed) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    float vertical, horizontal;
    bool isMove;
  };
  const Case cases[] = {
      {"forward and backward cancel", {KeyCode::W, KeyCode::S}, 0, 0, false},
      {"backward walks back", {KeyCode::S}, -kWalkSpeed, 0, true},
      {"forward with sprint runs", {KeyCode::W, KeyCode::LeftShift}, kRunSpeed, 0, true},
      {"a diagonal walks both ways", {KeyCode::W, KeyCode::D}, kWalkSpeed, kWalkSpeed, true},
      {"left alone", {KeyCode::A}, 0, -kWalkSpeed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(LoadScene(CharacterRigScene()), "");
    for (KeyCode k : c.keys) SimulatedInput::KeyDown(k);
    Frames(1);
    EXPECT_FLOAT_EQ(Input().vertical, c.vertical);
    EXPECT_FLOAT_EQ(Input().horizontal, c.horizontal);
    EXPECT_EQ(Input().isMove, c.isMove);
    SimulatedInput::ReleaseAll();
    Frames(1);
  }
}

TEST_F(CharacterInput, AimingSlowsTheSprintFromTheFrameAfter) {
  ASSERT_EQ(LoadScene(CharacterRigScene()), "");
  SimulatedInput::KeyDown(KeyCode::W);
  SimulatedInput::KeyDown(KeyCode::LeftShift);
  SimulatedInput::MouseButton(1, true);
  Frames(1);
  EXPECT_TRUE(Input().isAim);
  EXPECT_FLOAT_EQ(Input().vertical, kRunSpeed);
  Frames(1);
  EXPECT_FLOAT_EQ(Input().vertical, kWalkSpeed);
}

TEST_F(CharacterInput, TabOpensTheInventoryEvenWhileTheCharacterIsNotControllable) {
  ASSERT_EQ(LoadScene(CharacterRigScene(R"(, {"name": "Gui", "components": [
      {"type": "CGUI", "character": "Rig/Body:Character", "showMainMenu": false}]})")),
            "");
  Character& hero = *Get<Character>("Rig/Body");
  hero.gui = Get<CGUI>("Gui");
  hero.SwitchControl(false);
  SimulatedInput::Tap(KeyCode::Tab);
  Frames(1);
  EXPECT_TRUE(Get<CGUI>("Gui")->showInventory);
  SimulatedInput::KeyDown(KeyCode::W);
  Frames(1);
  EXPECT_EQ(Input().vertical, 0) << "the open inventory holds the character";
}

// The rig beside the car of the door scene, the bridge with that car as its only one, the play
// buttons' flag and car-out button, and the on-foot hero.
std::string BridgeScene() {
  return CarDoorScene(R"(,
  {"name": "Hero", "tag": "Player"},
  {"name": "EntryPose", "position": [0, 0, -1]},
  {"name": "Buttons", "components": [{"type": "CarButtons", "CarOut": "Buttons/CarOut"}],
   "children": [{"name": "CarOut", "active": false}]},
  {"name": "Bridge", "components": [{"type": "Interaction", "onFootPlayer": "Hero",
      "CarInteractionPlayer": "Rig", "Physics": "Rig/Body", "Camera": "View",
      "Car1": ["Car"], "StartEnterCar": ["EntryPose"]}]})");
}

class CarBridge : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_EQ(LoadScene(BridgeScene()), "");
    rig_ = Find("Rig");
    use_ = Get<CharacterInteraction>("Rig/Body");
    input_ = Get<InputManager>("Rig/Body");
    Frames(2);
  }
  Interaction& Bridge() { return *Get<Interaction>("Bridge"); }
  CarButtons& Buttons() { return *Get<CarButtons>("Buttons"); }
  CarController& Car() { return *Get<CarController>("Car"); }
  bool CarOutShown() { return Find("Buttons/CarOut")->ActiveSelf(); }
  bool RunUntil(State goal, double seconds) {
    for (int i = 0; i < int(seconds * 60) && use_->state != goal; ++i) Frames(1);
    return use_->state == goal;
  }
  // The car-in press at a stopped car: the bridge puts the rig at the entry pose (the enter/exit kit,
  // absent here, would take the hero out of play).
  void PressCarIn() {
    Find("Hero")->SetActive(false);
    Bridge().EnterFlag = true;
    Buttons().CarFlag = true;
    Frames(1);
  }

  GameObject* rig_ = nullptr;
  CharacterInteraction* use_ = nullptr;
  InputManager* input_ = nullptr;
};

TEST_F(CarBridge, TheRigWalksInOnlyWhileTheCarStands) {
  Car().speed = 1.01f;
  PressCarIn();
  Frames(5);
  EXPECT_EQ(use_->state, State::Move) << "a rolling car is not entered";
  EXPECT_TRUE(Bridge().EnterFlag);

  Car().speed = 1.0f;
  Frames(2);
  EXPECT_EQ(use_->state, State::WalkToInteraction);
  EXPECT_FALSE(Bridge().EnterFlag) << "the rig took the offer";
  EXPECT_FALSE(Bridge().carInteractionFlag);
  RunFor(2.1);
  EXPECT_TRUE(input_->carInteractionFlag);
  EXPECT_TRUE(Bridge().carInteractionFlag);
}

TEST_F(CarBridge, TheRigIsPlacedAtTheEntryPoseAndShownOnTheCarInPress) {
  rig_->SetActive(false);
  Find("Rig/Body")->GetTransform().SetPosition({5, 0, 5});
  PressCarIn();
  EXPECT_TRUE(rig_->ActiveSelf());
  EXPECT_NEAR(Distance(Find("Rig/Body")->GetTransform().Position(), Vec3{0, 0, -1}), 0, 0.05f);
  // Without the press, standing at the car does nothing.
  ASSERT_EQ(LoadScene(BridgeScene()), "");
  Find("Rig")->SetActive(false);
  Get<Interaction>("Bridge")->EnterFlag = true;
  Frames(3);
  EXPECT_FALSE(Find("Rig")->ActiveSelf());
}

TEST_F(CarBridge, SeatedTheCarOutButtonShowsWhileTheCarStandsAndLeavingSwapsBackTwoSecondsLater) {
  PressCarIn();
  ASSERT_TRUE(RunUntil(State::ContinuouslyInteract, 5));
  RunFor(2);
  ASSERT_TRUE(Bridge().carInteractionFlag);
  EXPECT_TRUE(CarOutShown());

  // Driving: no button, and the cleared flag does not take the rig out of a moving car.
  Car().speed = 30;
  Buttons().CarFlag = false;
  Frames(3);
  EXPECT_FALSE(CarOutShown());
  EXPECT_EQ(use_->state, State::ContinuouslyInteract);

  // Stopped with the flag cleared (the car-out press): the get-out starts, the bridge lets go at once.
  Car().speed = 0;
  Frames(1);
  EXPECT_EQ(use_->state, State::InterruptInteraction);
  EXPECT_FALSE(Bridge().carInteractionFlag);
  EXPECT_FALSE(CarOutShown());
  EXPECT_TRUE(input_->carInteractionFlag);
  RunFor(1.5);
  EXPECT_TRUE(rig_->ActiveSelf());
  EXPECT_FALSE(Find("Hero")->ActiveSelf());
  RunFor(0.6);
  EXPECT_FALSE(rig_->ActiveSelf());
  EXPECT_TRUE(Find("Hero")->ActiveSelf());
  EXPECT_FALSE(input_->carInteractionFlag);
}

}  // namespace
