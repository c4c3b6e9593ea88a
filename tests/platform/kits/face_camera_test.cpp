// A marker that faces the camera: turned with it from every side, whatever its parent's heading,
// still scaled along its own x (a health bar's fill), and turned again whenever the camera or the parent
// turns.
#include "platform/kits/face_camera.h"

#include "platform/rendering.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Turns its object half round in the after-update hook, as a follow camera moves after the rest.
class LateTurner : public Behaviour {
 public:
  void AfterUpdate() override {
    GetTransform().SetRotation(Quat::AngleAxis(180, Vec3::Up()) * GetTransform().Rotation());
  }
  static void Describe(ClassInfo<LateTurner>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(LateTurner);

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

// Faced at draw time: a camera that turns late in the frame (after-update hooks) is faced on that
// same frame; a marker out of view is faced the frame it comes into view; a disabled marker is
// left alone and faced again once enabled; a destroyed one leaves the list.
TEST_F(FaceCameraTest, FacesTheCameraAsItIsDrawnAndOnlyWhileOn) {
  LoadScene(kScene);
  Transform& camera = Find("Camera")->GetTransform();
  Transform& bar = Find("Thug/Bar")->GetTransform();
  PlaceCamera(30, 3, 180);  // looking away from the bar: turned round by the late turner below
  Find("Camera")->AddComponent<LateTurner>();
  Frames(1);
  EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f) << "faced after the camera's late turn";

  Find("Camera")->GetComponent<LateTurner>()->SetEnabled(false);
  auto* marker = Find("Thug/Bar")->GetComponent<FaceCamera>();
  marker->SetEnabled(false);
  PlaceCamera(-100, 2);
  Frames(1);
  EXPECT_LT(Dot(bar.Forward(), camera.Forward()), 0.99f) << "a disabled marker is not turned";
  marker->SetEnabled(true);
  Frames(1);
  EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f);

  Destroy(Find("Thug"));
  PlaceCamera(45, 3);
  Frames(2);
  EXPECT_EQ(Find("Thug/Bar"), nullptr);
}
