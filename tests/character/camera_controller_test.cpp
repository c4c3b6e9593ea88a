// The orbit camera over a real physics world: pulling in against a wall and easing back out,
// drag input within its limits, and the switch to another orbit centre.
#include "character/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/runtime_fixture.h"

namespace {

// An orbit centre 1 m up at the origin, a second centre (as in a car seat) elsewhere, the camera,
// its drag area and a wall behind the camera's line, switched off at first.
constexpr const char* kScene = R"({"objects": [
  {"name": "Center", "position": [0, 1, 0], "components": [{"type": "CameraOrbitCenterInfo"}]},
  {"name": "Seat", "position": [10, 2, 0], "components": [{"type": "CameraOrbitCenterInfo",
      "closeOffset": [0, 0.5, 0], "zoomOffset": [0, 0.5, -4], "normalOffset": [0, 0.5, -5]}]},
  {"name": "Drag", "components": [{"type": "FixedTouchField"}]},
  {"name": "View", "components": [{"type": "Camera"}, {"type": "CameraController",
      "currentOrbitCenter": "Center:CameraOrbitCenterInfo", "touchField": "Drag:FixedTouchField"}]},
  {"name": "Wall", "active": false, "position": [0, 1, -1.4788],
      "components": [{"type": "BoxCollider", "size": [20, 20, 1]}]}
]})";

// Pivot (0.5, 0, 0) and camera offset (0, 0, -2.4) from the orbit point.
const float kOpenDistance = std::sqrt(0.25f + 5.76f);

class OrbitCamera : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadScene(kScene);
  }
  CameraController& Camera() { return *Get<CameraController>("View"); }
  Vec3 Pivot() { return Vec3{0.5f, 1, 0}; }
  Vec3 Direction() { return Vec3{-0.5f, 0, -2.4f} / kOpenDistance; }
};

TEST_F(OrbitCamera, EasesFromThreeTowardTheOpenDistance) {
  Frames(1);
  EXPECT_NEAR(Camera().maxCamDist, 3 + (kOpenDistance - 3) * (5.0f / 60), 1e-3f);
  Frames(180);
  EXPECT_NEAR(Camera().maxCamDist, kOpenDistance, 1e-3f);
  Vec3 at = Find("View")->GetTransform().Position();
  Vec3 expected = Pivot() + Direction() * kOpenDistance;
  EXPECT_NEAR(Distance(at, expected), 0, 1e-3f);
}

TEST_F(OrbitCamera, PullsInAtOnceAgainstAWallAndEasesBackOut) {
  Frames(180);
  // The wall's near face is 1 m from the pivot along the camera's line.
  Find("Wall")->SetActive(true);
  Frames(2);
  EXPECT_NEAR(Camera().maxCamDist, 0.7f, 1e-3f);
  Vec3 at = Find("View")->GetTransform().Position();
  EXPECT_NEAR(Distance(at, Pivot() + Direction() * 0.7f), 0, 1e-3f);

  Find("Wall")->SetActive(false);
  Frames(1);
  EXPECT_NEAR(Camera().maxCamDist, 0.7f + (kOpenDistance - 0.7f) * (5.0f / 60), 1e-3f);
}

TEST_F(OrbitCamera, AWallNearerThanTheMarginPutsTheCameraBeyondThePivot) {
  Find("Wall")->GetTransform().SetPosition({0, 1, -0.5f - 0.1f * 2.4f / kOpenDistance});
  Find("Wall")->SetActive(true);
  Frames(2);
  EXPECT_NEAR(Camera().maxCamDist, 0.1f - 0.3f, 1e-3f);
}

TEST_F(OrbitCamera, DragTurnsWithinThePitchLimitOnlyWhileControllable) {
  struct Case {
    bool controllable;
    bool turns;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.controllable);
    Camera().isControllable = c.controllable;
    Camera().angleH = Camera().angleV = 0;
    auto& drag = *Get<FixedTouchField>("Drag");
    Vec2 mouse{100, 100};
    SimulatedInput::MouseMove(mouse);
    Frames(1);
    drag.OnPointerDown(PointerEvent{-1, mouse, {}, mouse, {}});
    // Two seconds of dragging up and right, far more than a pixel per frame.
    for (int i = 0; i < 120; ++i) {
      mouse = mouse + Vec2{5, 5};
      SimulatedInput::MouseMove(mouse);
      Frames(1);
    }
    drag.OnPointerUp(PointerEvent{});
    if (c.turns) {
      EXPECT_FLOAT_EQ(Camera().angleV, 89);
      EXPECT_GT(Camera().angleH, 360);  // yaw does not wrap
    } else {
      EXPECT_EQ(Camera().angleV, 0);
      EXPECT_EQ(Camera().angleH, 0);
    }
  }
}

TEST_F(OrbitCamera, ANewOrbitCenterIsReachedWithoutAJump) {
  Frames(60);
  Transform& orbit = *Camera().orbitCenter;
  Vec3 before = orbit.Position();
  Camera().ChangeOrbitCenter(Get<CameraOrbitCenterInfo>("Seat"));
  // The first blend step only: a thirtieth of the way.
  EXPECT_NEAR(Distance(orbit.Position(), before), Distance(before, Vec3{10, 2, 0}) / 30, 0.05f);
  RunFor(1.0);
  EXPECT_NEAR(Distance(orbit.Position(), Vec3{10, 2, 0}), 0, 1e-4f);
  EXPECT_NEAR(Distance(Camera().normalOffset, Vec3{0, 0.5f, -5}), 0, 1e-4f);
  EXPECT_NEAR(Distance(Camera().closeOffset, Vec3{0, 0.5f, 0}), 0, 1e-4f);
}

}  // namespace
