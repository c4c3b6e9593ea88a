// A marker that faces the camera: turned with it at every angle, whatever its parent's heading,
// and still scaled along its own x (a health bar's fill).
#include "platform/kits/face_camera.h"

#include "platform/rendering.h"
#include "tests/support/runtime_fixture.h"

namespace {
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 3, -6], "components": [{"type": "Camera"}]},
  {"name": "Thug", "rotation": [0, 70, 0], "children": [
    {"name": "Bar", "position": [0, 2.2, 0], "scale": [0.5, 1, 1], "components": [{"type": "FaceCamera"}]}]}]})";
}  // namespace

class FaceCameraTest : public RuntimeTest {};

TEST_F(FaceCameraTest, TurnsWithTheCameraAndKeepsItsFill) {
  LoadScene(kScene);
  ASSERT_NE(Find("Thug/Bar"), nullptr);
  Transform& camera = Find("Camera")->GetTransform();
  Transform& bar = Find("Thug/Bar")->GetTransform();
  for (Vec3 angles : {Vec3{15, 0, 0}, Vec3{20, 90, 0}, Vec3{10, -135, 0}, Vec3{45, 200, 0}}) {
    SCOPED_TRACE(angles.y);
    camera.SetEulerAngles(angles);
    Frames(1);
    EXPECT_GT(Dot(bar.Forward(), camera.Forward()), 0.999f) << "flat side towards the screen";
    EXPECT_GT(Dot(bar.Right(), camera.Right()), 0.999f) << "level across the screen";
    EXPECT_NEAR(bar.LocalScale().x, 0.5f, 1e-6f);
  }
}
