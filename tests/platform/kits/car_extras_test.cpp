// The car's camera and engine sound on the test track: the chase view pulling in against a wall
// and widening with speed; the starter, the rev-following loops with their fades, and the skid.
#include <cmath>

#include "platform/audio.h"
#include "platform/kits/car_camera.h"
#include "platform/kits/car_engine_sound.h"
#include "platform/rendering.h"
#include "tests/platform/kits/car_track.h"

namespace {
std::string ViewOf(const std::string& target) {
  return R"({"name": "View", "components": [{"type": "Camera", "fieldOfView": 60},
      {"type": "CarCamera", "target": ")" +
         target + R"("}]})";
}

}  // namespace

using CarExtrasTest = CarTrackTest;

TEST_F(CarExtrasTest, TheCarCameraPullsInAgainstAWallAndWidensWithSpeed) {
  // Backed up to the block: the wall stands 3 m behind the middle of the car, well inside the view's reach.
  LoadTrack("[" + CarAt("Car", -100, -33, 180) + ", " + ViewOf("Car") + "]");
  auto* view = Get<CarCamera>("View");
  Frames(30);
  EXPECT_LT(view->CurrentDistance(), 4);
  EXPECT_LT(Find("View")->GetTransform().Position().z, -30.3f);  // on the road side of the wall
  EXPECT_NEAR(Get<::Camera>("View")->fieldOfView, view->fieldOfView, 0.5f);
  Car().throttle = 1;  // drives away south: the way behind clears, and the view widens
  RunFor(4);
  EXPECT_NEAR(view->CurrentDistance(),
              Distance(Vec3{}, Vec3{0, view->height - view->lookHeight, view->distance}), 0.3f);
  EXPECT_GT(Get<::Camera>("View")->fieldOfView, view->fieldOfView + 5);
}

TEST_F(CarExtrasTest, EngineSoundStartsFollowsTheRevsAndFadesOut) {
  LoadTrack(
      R"([{"template": "SoundCar", "name": "Car", "position": [-140, 0.4, -45], "rotation": [0, 90, 0]}])");
  auto* engine = Get<CarEngineSound>("Car");
  auto source = [&](const char* name) { return Get<AudioSource>(std::string("Car/") + name); };
  Frames(10);
  EXPECT_FALSE(source("Low")->IsPlaying());  // a parked car is silent
  engine->StartEngine();
  Frames(5);
  EXPECT_TRUE(source("Starter")->IsPlaying());
  EXPECT_EQ(engine->Level(), 0);  // the starter turns before the engine comes in
  RunFor(1.2);
  EXPECT_EQ(engine->Level(), 1);
  EXPECT_TRUE(source("Low")->IsPlaying());  // idling: the lowest loop alone
  EXPECT_GT(source("Low")->volume, 0.2f);
  EXPECT_FALSE(source("High")->IsPlaying());

  Car().throttle = 1;  // up through the gears: the high loop takes over near each gear's top
  bool highAlone = false;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    highAlone = highAlone || (source("High")->volume > 0.3f && !source("Low")->IsPlaying());
  }
  EXPECT_TRUE(highAlone);

  Car().steer = 1;  // a handbrake turn at speed slides the tyres
  Car().handbrake = true;
  bool skidded = false;
  for (int i = 0; i < 60 * 2; ++i) {
    Frames(1);
    skidded = skidded || (source("Skid")->IsPlaying() && source("Skid")->volume > 0.1f);
  }
  EXPECT_TRUE(skidded);

  engine->StopEngine();
  RunFor(engine->fadeOut * 0.5f);
  EXPECT_GT(engine->Level(), 0);  // fading, not cut
  RunFor(engine->fadeOut);
  EXPECT_EQ(engine->Level(), 0);
  for (const char* loop : {"Low", "Mid", "High"}) EXPECT_FALSE(source(loop)->IsPlaying()) << loop;
}
