// The car-entry rig dressed as the content builds it, getting into the generated sedan through the
// car's entry points: once seated it must sit inside the cabin the car's body mesh draws (hair under
// the roof, feet above the sill, hands ahead of it on the wheel) in every seat pose, and when it gets
// out again its feet are back on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "character/character.h"
#include "character/character_interaction.h"
#include "character/interaction_car.h"
#include "platform/kits/car_controller.h"
#include "platform/mesh.h"
#include "platform/rendering.h"
#include "tests/support/runtime_fixture.h"

namespace {

using State = CharacterInteraction::State;

// A drivable car with its entry points where the level puts them, and the rig beside it.
std::string Scene(const std::string& car, const std::string& entryOffset) {
  const std::string ground =
      R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})";
  const std::string entry = R"({"template": "CarEntryPoints", "name": "0", "position": )" + entryOffset + "}";
  return R"({"objects": [)" + ground + R"(, {"template": ")" + car + R"(", "name": "Car", "children": [)" +
         entry + R"(]}, {"template": "CarRig", "name": "CarRig"}]})";
}

// The car body's extent in its own frame, and the span along the car of its flat roof.
struct Cabin {
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  float roofBack = 1e9f, roofFront = -1e9f;
};

Cabin CabinOf(const MeshData& body) {
  Cabin c;
  for (Vec3 p : body.positions) {
    c.min = {std::min(c.min.x, p.x), std::min(c.min.y, p.y), std::min(c.min.z, p.z)};
    c.max = {std::max(c.max.x, p.x), std::max(c.max.y, p.y), std::max(c.max.z, p.z)};
  }
  for (Vec3 p : body.positions)
    if (p.y > c.max.y - 1e-3f)
      c.roofBack = std::min(c.roofBack, p.z), c.roofFront = std::max(c.roofFront, p.z);
  return c;
}

class CarSeat : public RuntimeTest {
 protected:
  void Load(const std::string& car, const std::string& entryOffset) {
    ASSERT_EQ(LoadScene(Scene(car, entryOffset)), "");
    // The rig moves under the car as it gets in, so its parts are kept, not looked up by path.
    const std::string model = "CarRig/Model/Body/Hips/";
    hips_ = &Find(model.substr(0, model.size() - 1))->GetTransform();
    hair_ = &Find(model + "Spine/Head/Hair")->GetTransform();
    feet_[0] = &Find(model + "LeftUpperLeg/LeftLowerLeg/LeftFoot")->GetTransform();
    feet_[1] = &Find(model + "RightUpperLeg/RightLowerLeg/RightFoot")->GetTransform();
    hands_[0] = &Find(model + "Spine/LeftUpperArm/LeftLowerArm/LeftHand")->GetTransform();
    hands_[1] = &Find(model + "Spine/RightUpperArm/RightLowerArm/RightHand")->GetTransform();
    hero_ = Get<Character>("CarRig/Body");
    body_ = &Find("Car/Model/Body")->GetTransform();
    const Transform& entry = Find("Car/0/EntryPose")->GetTransform();
    Find("CarRig")->GetTransform().SetPositionAndRotation(entry.Position(), entry.Rotation());
    Frames(5);
  }

  State Stage() const { return hero_->interaction->state; }
  bool RunUntil(State goal, double seconds) {
    for (int i = 0; i < int(seconds * 60) && Stage() != goal; ++i) Frames(1);
    return Stage() == goal;
  }
  Vec3 InCar(const Transform& t) const { return body_->InverseTransformPoint(t.Position()); }

  // Everything a player could see poking out of the car while the rig sits in `pose`.
  void ExpectInsideTheCabin(const Cabin& cabin, const std::string& pose) {
    SCOPED_TRACE(pose);
    Vec3 hips = InCar(*hips_);
    Vec3 hairTop =
        body_->InverseTransformPoint(hair_->Position() + Vec3::Up() * (0.5f * hair_->LossyScale().y));
    EXPECT_LT(hairTop.y, cabin.max.y - 0.03f);  // clear of the roof
    EXPECT_GT(hairTop.z, cabin.roofBack);       // under the roof, not through the windscreen
    EXPECT_LT(hairTop.z, cabin.roofFront);
    for (Transform* foot : feet_) {
      Vec3 f = InCar(*foot);
      EXPECT_GT(f.y - 0.06f, cabin.min.y);  // the shoe above the sill
      EXPECT_LT(std::fabs(f.x), cabin.max.x);
      EXPECT_LT(f.z, cabin.max.z);
    }
    for (Transform* hand : hands_) {
      Vec3 h = InCar(*hand);
      EXPECT_GT(h.z, hips.z + 0.2f);  // out ahead on the wheel, not back on the door
      EXPECT_GT(h.y, hips.y);
      EXPECT_LT(std::fabs(h.x - hips.x), 0.4f);
    }
  }

  Character* hero_ = nullptr;
  Transform* body_ = nullptr;
  Transform* hips_ = nullptr;
  Transform* hair_ = nullptr;
  Transform* feet_[2] = {};
  Transform* hands_[2] = {};
};

TEST_F(CarSeat, TheSeatedRigStaysInsideTheCabinInEverySeatPoseAndStepsOutOntoTheGround) {
  const struct {
    const char* car;
    const char* entryOffset;
  } cars[] = {{"DrivableSedan", "[0, 0, 0]"}, {"DrivableHatchback", "[0.05, 0, -0.25]"}};
  for (const auto& c : cars) {
    SCOPED_TRACE(c.car);
    Load(c.car, c.entryOffset);
    const MeshData* mesh = Find("Car/Model/Body")->GetComponent<MeshRenderer>()->Mesh();
    ASSERT_NE(mesh, nullptr);
    const Cabin cabin = CabinOf(*mesh);

    hero_->StartGoToInteraction(Get<InteractionCar>("Car/0/Use"));
    ASSERT_TRUE(RunUntil(State::ContinuouslyInteract, 8));
    RunFor(2.5);
    ASSERT_EQ(hero_->animator->CurrentStateName(), "Sit");
    ExpectInsideTheCabin(cabin, "Sit");

    auto* car = Get<CarController>("Car");
    hero_->carController = car;
    const struct {
      float steer;
      const char* pose;
    } leans[] = {{-1, "SitSteerLeft"}, {1, "SitSteerRight"}};
    for (const auto& lean : leans) {
      car->steer = lean.steer;
      RunFor(0.6);
      ASSERT_EQ(hero_->animator->CurrentStateName(), lean.pose);
      ExpectInsideTheCabin(cabin, lean.pose);
      car->steer = 0;
      RunFor(0.6);
    }

    hero_->InterruptInteraction();
    ASSERT_TRUE(RunUntil(State::Move, 3));
    RunFor(0.5);
    for (Transform* foot : feet_) EXPECT_NEAR(foot->Position().y, 0, 0.12f);  // standing, not floating
    EXPECT_LT(InCar(*feet_[0]).x, -cabin.max.x);                              // beside the driver's door
  }
}

}  // namespace
