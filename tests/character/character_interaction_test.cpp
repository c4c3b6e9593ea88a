// The framework character on real physics and animation: it walks by root motion to a car door's
// start spot, snaps into the start pose, plays the get-in clip whose event seats it, rides in the
// seat, and on an interrupt gets out (only while the car stands) and takes control again.
#include "character/character_interaction.h"

#include <gtest/gtest.h>

#include <string>

#include "character/camera_controller.h"
#include "character/character.h"
#include "character/ik_controller.h"
#include "character/interaction_car.h"
#include "character/inventory.h"
#include "platform/kits/car_controller.h"
#include "tests/character/character_rig.h"
#include "tests/support/runtime_fixture.h"

namespace {

using State = CharacterInteraction::State;

std::string Scene(const std::string& extra = "") { return CarDoorScene(extra); }

class CarDoor : public RuntimeTest {
 protected:
  // The rig moves under the car while seated, so its parts are kept, not looked up by path.
  void Load(const std::string& extra = "") {
    ASSERT_EQ(LoadScene(Scene(extra)), "");
    hero_ = Get<Character>("Rig/Body");
    use_ = Get<CharacterInteraction>("Rig/Body");
    model_ = &Find("Rig/Model")->GetTransform();
    rig_ = &Find("Rig")->GetTransform();
  }
  Character& Hero() { return *hero_; }
  CharacterInteraction& Use() { return *use_; }
  InteractionCar& Door() { return *Get<InteractionCar>("Car/Door"); }
  Transform& Rig() { return *rig_; }
  Transform& Model() { return *model_; }
  // Runs frames until the state is `goal`, at most `seconds`; true when reached.
  bool RunUntil(State goal, double seconds) {
    for (int i = 0; i < int(seconds * 60) && Use().state != goal; ++i) Frames(1);
    return Use().state == goal;
  }

 private:
  Character* hero_ = nullptr;
  CharacterInteraction* use_ = nullptr;
  Transform* model_ = nullptr;
  Transform* rig_ = nullptr;
};

TEST_F(CarDoor, WalksToTheDoorGetsInRidesAndGetsOutAgain) {
  Load();
  Frames(10);
  ASSERT_EQ(Use().closestInteractiveObject.Get(), &Door());

  Hero().rightHandIKTarget = &Find("Car/HandTarget")->GetTransform();
  Hero().StartGoToInteraction(&Door());
  EXPECT_EQ(Use().state, State::WalkToInteraction);
  EXPECT_FALSE(Hero().canControl);
  EXPECT_FALSE(Door().isAvailable);
  EXPECT_TRUE(Use().availableInteractiveObjects.empty());

  // Walking by the clip's root motion, the body reaches the start spot and snaps into its pose.
  ASSERT_TRUE(RunUntil(State::ReachInteraction, 4));
  Transform& start = Find("Car/Start")->GetTransform();
  EXPECT_NEAR(Distance(Hero().GetTransform().Position(), start.Position()), 0, 1e-3f);
  EXPECT_FALSE(Hero().followPhysics);
  EXPECT_TRUE(Hero().Body()->isKinematic);
  EXPECT_TRUE(Hero().BodyCollider()->isTrigger);
  EXPECT_EQ(Rig().Parent(), &start);  // the rig rides with the car
  auto& camera = *Get<CameraController>("View");
  EXPECT_EQ(Hero().ik->rightHandWeightGoal, 1);  // the hand reaches for the handle
  EXPECT_EQ(Hero().rightHandIKTarget->Parent(), &Find("Car/Handle")->GetTransform());
  EXPECT_EQ(camera.currentOrbitCenter.Get(), Get<CameraOrbitCenterInfo>("Car/Seat"));

  // The get-in clip's StartInteraction event seats it for as long as the door is not interrupted.
  ASSERT_TRUE(RunUntil(State::ContinuouslyInteract, 1));
  RunFor(2.5);
  EXPECT_EQ(Use().state, State::ContinuouslyInteract);
  EXPECT_EQ(Hero().animator->CurrentStateName(), "Sit");
  // Seated, it leans with the car's steering and sits up again when the wheel comes back.
  Hero().carController = Get<CarController>("Car");
  Get<CarController>("Car")->steer = -1;
  RunFor(0.5);
  EXPECT_EQ(Hero().animator->CurrentStateName(), "SitSteerLeft");
  Get<CarController>("Car")->steer = 0;
  RunFor(0.5);
  EXPECT_EQ(Hero().animator->CurrentStateName(), "Sit");

  Hero().InterruptInteraction();
  EXPECT_EQ(Use().state, State::InterruptInteraction);
  EXPECT_EQ(camera.currentOrbitCenter.Get(), Hero().cameraCenter.Get());
  ASSERT_TRUE(RunUntil(State::Move, 3));  // the get-out clip hands control back
  EXPECT_TRUE(Hero().canControl);
  EXPECT_TRUE(Hero().followPhysics);
  EXPECT_FALSE(Hero().Body()->isKinematic);
  EXPECT_FALSE(Hero().BodyCollider()->isTrigger);
  EXPECT_EQ(Rig().Parent(), nullptr);
  EXPECT_TRUE(Door().isAvailable);
  EXPECT_EQ(Hero().ik->rightHandWeightGoal, 0);
  // The body stands where the get-out clip left the model.
  EXPECT_NEAR(Distance(Hero().GetTransform().Position(), Model().Position()), 0, 0.05f);
}

TEST_F(CarDoor, AMovingCarFreesTheDoorButKeepsTheCharacterSeated) {
  Load();
  Frames(10);
  Hero().StartGoToInteraction(&Door());
  ASSERT_TRUE(RunUntil(State::ContinuouslyInteract, 5));
  Get<Rigidbody>("Car")->SetKinematic(false);
  Get<Rigidbody>("Car")->SetVelocity({0, 0, 6});
  Hero().InterruptInteraction();
  EXPECT_EQ(Use().state, State::ContinuouslyInteract);
  EXPECT_TRUE(Door().isAvailable);
}

TEST_F(CarDoor, InterruptingTheWalkGivesControlBackAndFreesTheDoor) {
  Load();
  Frames(10);
  Hero().StartGoToInteraction(&Door());
  Frames(10);
  Hero().InterruptInteraction();
  EXPECT_EQ(Use().state, State::Move);
  EXPECT_TRUE(Hero().canControl);
  EXPECT_TRUE(Door().isAvailable);
  // A start while another is under way, or of an object taken, does nothing.
  Hero().StartGoToInteraction(&Door());
  Door().isAvailable = false;
  Use().state = State::Move;
  Hero().InterruptInteraction();
  Hero().StartGoToInteraction(&Door());
  EXPECT_EQ(Use().state, State::Move);
}

TEST_F(CarDoor, AWallBetweenHidesTheDoorUntilTheLineClears) {
  Load(R"(, {"name": "Wall", "layer": 2, "position": [0.6, 1, 1],
      "components": [{"type": "BoxCollider", "size": [0.2, 3, 6]}]})");
  Frames(10);
  EXPECT_TRUE(Use().availableInteractiveObjects.empty());
  EXPECT_EQ(Use().closestInteractiveObject.Get(), nullptr);
  Find("Wall")->SetActive(false);
  Frames(5);
  EXPECT_EQ(Use().closestInteractiveObject.Get(), &Door());
}

// The use clip's events reach the inventory: a fifth of the selected item is used per use.
TEST_F(CarDoor, UseItemPlaysOnlyWithASelectedItemWhileFree) {
  struct Case {
    const char* name;
    bool selected;
    State state;
    float leftAfter;
  };
  for (Case c : {Case{"used", true, State::Move, 0.8f}, Case{"nothing selected", false, State::Move, 1.0f},
                 Case{"during an interaction", true, State::Interact, 1.0f}}) {
    SCOPED_TRACE(c.name);
    Load(R"(, {"name": "Apple", "components": [{"type": "Item", "visualIndex": 0}]})");
    Frames(5);
    Item& apple = *Get<Item>("Apple");
    if (c.selected) Hero().inventory.Get()->selectedItem = &apple;
    Use().state = c.state;
    Hero().UseItem();
    Use().state = State::Move;
    RunFor(2.5);
    EXPECT_FLOAT_EQ(apple.amountLeft, c.leftAfter);
  }
}

}  // namespace
