// Cars drawn for real in the gameplay scene: the player's car in a turn seen from the car camera,
// and a computer-driven car on a city route. CAR_SHOTS=FOLDER keeps the frames as PNG files.
#include <cmath>
#include <cstdlib>

#include "character/interaction.h"
#include "combat/play_buttons_hander.h"
#include "platform/input.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_driver.h"
#include "platform/kits/car_entry.h"
#include "platform/kits/follow_camera.h"
#include "tests/window/window_fixture.h"

namespace {
int Difference(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

void Keep(const CapturedImage& image, const char* name) {
  if (const char* folder = std::getenv("CAR_SHOTS")) {
    Status written = WritePng(image, std::string(folder) + "/" + name);
    EXPECT_TRUE(written) << written.Error();
  }
}

// The car's body stands out from the street around it: its middle differs from points well
// beside it on the screen.
void ExpectCarOnScreen(const CapturedImage& image, Transform& car) {
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  Vec3 middle = camera->WorldToScreenPoint(car.Position() + Vec3{0, 0.8f, 0});
  ASSERT_GT(middle.z, 0);
  ASSERT_TRUE(middle.x > 0 && middle.x < image.width && middle.y > 0 && middle.y < image.height);
  Vec3 beside = camera->WorldToScreenPoint(car.Position() + car.Right() * 4.0f);
  EXPECT_GT(Difference(PixelAt(image, middle.x, middle.y), PixelAt(image, beside.x, beside.y)), 40);
}
}  // namespace

class CarWindow : public WindowTest {
 protected:
  void StartLevel() {
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
    Draw(2);
    Get<Canvas>("GameScreen")->SetEnabled(true);
  }
  // Runs `seconds` of game time in few frames, drawn at the lowest quality: the city is slow to
  // draw on a virtual display, and only the last frame is looked at.
  void Hurry(float seconds) {
    int quality = App::QualityLevel();
    App::SetQualityLevel(0);
    Time::SetTimeScale(4);
    Draw(int(seconds * 60 / 4));
    Time::SetTimeScale(1);
    App::SetQualityLevel(quality);
  }
};

TEST_F(CarWindow, TheDrivenCarInATurnSeenFromTheCarCamera) {
  StartLevel();
  // At the player's car: the car-in press seats the hero through the car-entry rig.
  Get<Interaction>("Interaction")->EnterFlag = true;
  Get<PlayButtonsHander>("PlayButtons")->CarEnter();
  Hurry(2.4f);
  ASSERT_TRUE(Get<CarEntry>("PlayerInput")->InCar());
  ASSERT_TRUE(Get<Interaction>("Interaction")->carInteractionFlag);
  // Off west along the street, then a hard left across it.
  SimulatedInput::KeyDown(KeyCode::W);
  Hurry(1.2f);
  SimulatedInput::KeyUp(KeyCode::W);
  SimulatedInput::KeyDown(KeyCode::A);
  Hurry(0.6f);
  CapturedImage image = Draw(8);
  SimulatedInput::KeyUp(KeyCode::A);
  Keep(image, "car_turn.png");

  Transform& car = Find("PlayerCar")->GetTransform();
  auto* camera = Get<CarCamera>("PlayerCamera");
  EXPECT_TRUE(camera->IsActiveAndEnabled());
  EXPECT_GT(Get<CarController>("PlayerCar")->speed, 15);
  // Swung out: the camera trails the car's heading through the turn.
  float heading = std::atan2(car.Forward().x, car.Forward().z) * kRadToDeg;
  EXPECT_GT(std::fabs(std::remainder(heading - camera->Yaw(), 360.0f)), 4);
  EXPECT_GT(Get<Camera>("PlayerCamera")->fieldOfView, camera->fieldOfView + 2);  // wider with speed
  ExpectCarOnScreen(image, car);
  // The car controls are up, the on-foot ones gone.
  EXPECT_TRUE(Find("TouchControls/CarControls")->ActiveInHierarchy());
  EXPECT_FALSE(Find("TouchControls/Controls")->ActiveInHierarchy());
}

TEST_F(CarWindow, AComputerDrivenCarOnItsRoute) {
  StartLevel();
  GameObject* car = Rt().Instantiate("DrivableHatchback");
  ASSERT_NE(car, nullptr);
  car->GetTransform().SetPositionAndRotation({-60.5f, 0.1f, -50.8f}, Quat::Identity());
  auto* driver = car->AddComponent<CarDriver>();
  for (int i = 0; i < 8; ++i)
    driver->route.push_back(&Find("City/Anchors/Lanes/Route3/P" + std::to_string(i))->GetTransform());
  driver->cruiseSpeed = 45;
  // Watch it from the car camera, without anyone in the car.
  Get<FollowCamera>("PlayerCamera")->SetEnabled(false);
  auto* view = Get<CarCamera>("PlayerCamera");
  view->target = &car->GetTransform();
  view->SetEnabled(true);
  view->Snap();
  Hurry(6);
  CapturedImage image = Draw(3);
  Keep(image, "car_driver.png");

  EXPECT_GE(driver->NextPoint(), 2);  // on its way along the route
  EXPECT_GT(car->GetComponent<CarController>()->speed, 15);
  EXPECT_GT(car->GetTransform().Up().y, 0.95f);
  ExpectCarOnScreen(image, car->GetTransform());
}
