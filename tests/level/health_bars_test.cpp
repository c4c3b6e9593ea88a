// Fighters' health bars stay readable when a crowd closes in: career level 5's seven, standing
// shoulder to shoulder in front of the gameplay camera, each show a bar of their own over their
// own head, not one long stripe.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr float kShoulderToShoulder = 0.8f;  // metres between fighters' centres: two agents' radii

struct ScreenSpan {
  float left, right, bottom;
};

// Where a world-space box of `size` (x across, y up) centred at `at`, turned like `facing`,
// falls on the screen.
ScreenSpan Project(const Camera& camera, const Transform& facing, Vec3 at, Vec3 size) {
  ScreenSpan span{1e9f, -1e9f, 1e9f};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      Vec3 p = camera.WorldToScreenPoint(at + facing.Right() * (sx * size.x) + facing.Up() * (sy * size.y));
      span.left = std::min(span.left, p.x);
      span.right = std::max(span.right, p.x);
      span.bottom = std::min(span.bottom, p.y);
    }
  return span;
}
}  // namespace

class HealthBars : public GameplayScene {};

TEST_F(HealthBars, ACrowdShoulderToShoulderShowsABarOverEachHeadApart) {
  Load(5);
  Frames(2);  // the objective is being typed: the fighters hold still
  const Camera& camera = *Camera::Main();
  Transform& eye = const_cast<Camera&>(camera).GetTransform();
  Vec3 forward = eye.Forward(), across = eye.Right();
  forward.y = across.y = 0;
  forward = forward.Normalized(), across = across.Normalized();
  std::vector<GameObject*> crowd;
  for (int i = 1; i <= 7; ++i) crowd.push_back(Find("Levels/Career5/Enemy" + std::to_string(i)));
  for (float distance : {5.0f, 10.0f}) {
    SCOPED_TRACE(distance);
    Vec3 middle = eye.Position() + forward * distance;
    for (size_t i = 0; i < crowd.size(); ++i) {
      Vec3 at = middle + across * ((float(i) - 3) * kShoulderToShoulder);
      crowd[i]->GetTransform().SetPosition({at.x, 0.15f, at.z});
    }
    Frames(2);  // the bars face the camera after it has moved
    std::vector<ScreenSpan> bars;
    for (GameObject* fighter : crowd) {
      SCOPED_TRACE(fighter->Name());
      Transform& backing = Find(fighter->Path() + "/HealthBar/Backing")->GetTransform();
      bars.push_back(Project(camera, backing, backing.Position(), backing.LossyScale()));
      // Over the fighter's own head: the bar's lower edge is above the top of the hair.
      Transform& hair = Find(fighter->Path() + "/Body/Hips/Spine/Head/Hair")->GetTransform();
      Vec3 hairTop = camera.WorldToScreenPoint(hair.Position() + Vec3::Up() * (hair.LossyScale().y / 2));
      EXPECT_GT(bars.back().bottom, hairTop.y);
    }
    for (size_t i = 1; i < bars.size(); ++i)
      EXPECT_LT(bars[i - 1].right, bars[i].left) << crowd[i - 1]->Name() << " and " << crowd[i]->Name();
  }
}
