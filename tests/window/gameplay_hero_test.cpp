// The gameplay scene drawn for real: the hero punching beside a thug, the on-screen controls over
// the scene, and the minimap's red enemy dots.
#include "platform/animation.h"
#include "platform/kits/minimap.h"
#include "tests/window/window_fixture.h"

namespace {
int Difference(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
bool EnemyRed(Pixel p) { return p.r > 180 && p.g < 70 && p.b < 70; }
}  // namespace

class GameplayWindow : public WindowTest {
 protected:
  // Career level 1 with the hero a stride in front of the middle thug, facing him; the HUD is on
  // (it waits for the objective otherwise).
  void StartBesideAThug() {
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
    Draw(2);
    Transform& thug = Find("Levels/Career1/Enemy2")->GetTransform();
    // On the plaza where the hero stands: the thug's own origin is a little above it.
    Vec3 at = thug.Position() + Vec3{0, 0, -1.1f};
    at.y = Find("Hero0")->GetTransform().Position().y;
    Find("Hero0")->GetTransform().SetPositionAndRotation(at, Quat::Identity());
    Get<Canvas>("GameScreen")->SetEnabled(true);
    Draw(3);
  }
};

TEST_F(GameplayWindow, TheHeroPunchesBesideAThug) {
  StartBesideAThug();
  Get<Animation>("Hero0")->SetTrigger("punchR");
  CapturedImage image = Draw(12);  // 0.2 s in: the arm is out
  EXPECT_EQ(Get<Animation>("Hero0")->CurrentStateName(), "PunchR");
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  for (const char* who : {"Hero0/Body/Hips/Spine", "Levels/Career1/Enemy2/Body/Hips/Spine"}) {
    Vec3 p = camera->WorldToScreenPoint(Find(who)->GetTransform().Position() + Vec3{0, 0.25f, 0});
    EXPECT_GT(p.z, 0) << who;
    EXPECT_TRUE(p.x > 0 && p.x < image.width && p.y > 0 && p.y < image.height) << who;
  }
  // The hero's torso is drawn where it stands: not the plaza's colour around its feet.
  Vec3 torso = camera->WorldToScreenPoint(Find("Hero0/Body/Hips/Spine")->GetTransform().Position() +
                                          Vec3{0, 0.25f, 0});
  Vec3 ground = camera->WorldToScreenPoint(Find("Hero0")->GetTransform().Position() + Vec3{1.2f, 0, 0});
  EXPECT_GT(Difference(PixelAt(image, torso.x, torso.y), PixelAt(image, ground.x, ground.y)), 60);
}

TEST_F(GameplayWindow, EveryShownControlStandsOutFromTheSceneBehind) {
  StartBesideAThug();
  CapturedImage withControls = Draw(1);
  Get<Canvas>("GameScreen")->SetEnabled(false);
  Get<Canvas>("TouchControls")->SetEnabled(false);
  CapturedImage scene = Draw(1);
  Get<Canvas>("GameScreen")->SetEnabled(true);
  Get<Canvas>("TouchControls")->SetEnabled(true);
  int checked = 0;
  for (const char* path : {"GameScreen/GameplayUI/PunchButton", "GameScreen/GameplayUI/KickButton",
                           "GameScreen/GameplayUI/SpecialButton", "GameScreen/GameplayUI/ShootButton",
                           "GameScreen/GameplayUI/Transform1", "TouchControls/Controls/JumpButton",
                           "TouchControls/Controls/Joystick"}) {
    GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    if (!object->ActiveInHierarchy()) continue;
    ScreenRect r = object->GetComponent<Graphic>()->Rect();
    // Five points across the middle of the widget; most must differ clearly from the scene.
    int differing = 0;
    for (float f : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
      Vec2 at{r.x + r.width * f, r.y + r.height * (1 - f) * 0.5f + r.height * 0.25f};
      differing += Difference(PixelAt(withControls, at.x, at.y), PixelAt(scene, at.x, at.y)) > 40;
    }
    EXPECT_GE(differing, 3) << path;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

TEST_F(GameplayWindow, TheMinimapShowsRedEnemyDotsInsideItsCircle) {
  StartBesideAThug();
  CapturedImage image = Draw(1);
  auto* map = Get<Minimap>("GameScreen/GameplayUI/Minimap");
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->Icons().empty());
  ScreenRect area = map->ScreenArea();  // y up, as the captured image
  float radius = area.width / 2;
  Vec2 centre = area.Center();
  int red = 0;
  for (float y = centre.y - radius; y < centre.y + radius; y += 1)
    for (float x = centre.x - radius; x < centre.x + radius; x += 1)
      if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) < radius * radius)
        red += EnemyRed(PixelAt(image, x, y));
  EXPECT_GT(red, 20);  // at least a dot's worth
}
