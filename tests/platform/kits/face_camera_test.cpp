// A marker that faces the camera: turned with it from every side, whatever its parent's heading,
// still scaled along its own x (a health bar's fill), and turned again whenever the camera or the parent
// turns.
#include "platform/kits/face_camera.h"

#include "platform/rendering.h"
#include "tests/support/runtime_fixture.h"

namespace {
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 3, -6], "components": [{"type": "Camera"}]},
  {"name": "Thug", "rotation": [0, 70, 0], "children": [
    {"name": "Bar", "position": [0, 2.2, 0], "scale": [0.5, 1, 1], "components": [{"type": "FaceCamera"}]}]}]})";
}  // namespace

class FaceCameraTest : public RuntimeTest {
 protected:
  // The camera 6 m from the bar on the side `yaw` degrees round it, `height` m up, aimed at it
  // and then turned `away` degrees further.
  void PlaceCamera(float yaw, float height, float away = 0) {
    Transform& camera = Find("Camera")->GetTransform();
    Vec3 bar{0, 2.2f, 0};
    camera.SetPosition(bar + Quat::AngleAxis(yaw, Vec3::Up()) * Vec3{0, height, -6});
    camera.LookAt(bar);
    camera.SetRotation(Quat::AngleAxis(away, Vec3::Up()) * camera.Rotation());
  }
};

TEST_F(FaceCameraTest, TurnsWithTheCameraAndKeepsItsFill) {
  LoadScene(kScene);
  ASSERT_NE(Find("Thug/Bar"), nullptr);
  Transform& camera = Find("Camera")->GetTransform();
  Transform& bar = Find("Thug/Bar")->GetTransform();
  for (float yaw : {0.0f, 90.0f, -135.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    PlaceCamera(yaw, 3);
    Frames(1);
    EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f) << "flat side towards the screen";
    EXPECT_GT(Dot(bar.Right(), camera.Right()), 0.999f) << "level across the screen";
    EXPECT_NEAR(bar.LocalScale().x, 0.5f, 1e-6f);
  }
}

// Facing kept while nothing turns: the camera holding still while the thug turns, and the camera
// turning back to where it was, each turn the bar again.
TEST_F(FaceCameraTest, KeptFacingFollowsTheParentAndTheCamera) {
  LoadScene(kScene);
  Transform& camera = Find("Camera")->GetTransform();
  Transform& bar = Find("Thug/Bar")->GetTransform();
  PlaceCamera(90, 3);
  Frames(2);
  EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f);

  // The camera holds still while the thug turns: the bar still faces the camera.
  Find("Thug")->GetTransform().SetEulerAngles({0, -40, 0});
  Frames(1);
  EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f);
  EXPECT_GT(Dot(bar.Right(), camera.Right()), 0.999f);
  PlaceCamera(0, 3);
  Frames(1);
  PlaceCamera(90, 3);
  Frames(1);
  EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f);
}
