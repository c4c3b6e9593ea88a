// Every level's start, career and open world, as the player first sees it: the follow camera
// stands back at (nearly) its full distance instead of being pulled in against a house front or a
// lamp post behind the hero; the hero stands free on walkable ground, on the navigation mesh, clear
// of every collider and off the kerbs, his car in the road beside; and in a career level he faces the nearest
// of the fighters that wait to be found, with open ground ahead (the open world's facing is the guidance
// test's).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "combat/enemy_ai.h"
#include "platform/kits/follow_camera.h"
#include "platform/navigation_system.h"
#include "platform/physics.h"
#include "progress/game_manager.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr float kMostOfTheDistance = 0.8f;  // the share of its set distance the camera keeps
constexpr float kOnMesh = 0.1f;             // metres between the start and the mesh under it
constexpr float kFootRing = 0.6f;           // metres around the start that stand on one level
constexpr float kLevelGround = 0.04f;       // height difference that is still one level (a kerb is 0.15)
constexpr float kFacingDegrees = 45;        // how far off the nearest waiting enemy the hero may face
constexpr float kClearAhead = 6;            // metres of open ground in front of the hero
constexpr float kChestHeight = 1.2f;
constexpr int kCameraFrames = 10;  // frames the camera runs after the level is set up

struct Start {
  bool openWorld;
  int level;
};

void PrintTo(const Start& start, std::ostream* out) {
  *out << (start.openWorld ? "open-world level " : "career level ") << start.level;
}

std::string Name(const testing::TestParamInfo<Start>& info) {
  return std::string(info.param.openWorld ? "Open" : "Career") + std::to_string(info.param.level);
}

std::vector<Start> Starts(std::initializer_list<bool> series) {
  std::vector<Start> starts;
  for (bool openWorld : series)
    for (int level = 1; level <= 10; ++level) starts.push_back({openWorld, level});
  return starts;
}

std::string Where(Vec3 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
  return text;
}

Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}; }

// The height of the ground straight under `at`, or NaN where nothing is there.
float GroundUnder(Vec3 at) {
  RaycastHit hit;
  if (!Physics::Raycast(at + Vec3::Up() * 1.0f, Vec3::Up() * -1.0f, hit, 3, kAllLayers, TriggerQuery::Ignore))
    return std::nanf("");
  return hit.point.y;
}
}  // namespace

class StartView : public GameplayScene, public testing::WithParamInterface<Start> {
 protected:
  void SetUp() override {
    GameplayScene::SetUp();
    const Start& start = GetParam();
    if (start.openWorld) LevelSystemStatics::OpenWorld_Level_No = start.level;
    Load(start.openWorld ? 1 : start.level);
    if (start.openWorld) GameManager::Instance->Game_Mode = GameMode::OpenWorld;
    Frames(kCameraFrames);
  }
  GameObject& Hero() { return *Level().SelectedHero(); }
  bool IsHeros(const Collider& collider) {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
      if (&t->GetGameObject() == &Hero()) return true;
    return false;
  }
};

TEST_P(StartView, TheCameraStandsBackAtItsFullDistance) {
  const FollowCamera& camera = *Get<FollowCamera>("PlayerCamera");
  ASSERT_TRUE(camera.IsActiveAndEnabled());
  Vec3 hero = Hero().GetTransform().Position();
  EXPECT_GE(camera.CurrentDistance(), kMostOfTheDistance * camera.distance)
      << "pulled in to " << camera.CurrentDistance() << " of " << camera.distance << " m, "
      << Distance(camera.GetTransform().Position(), hero) << " m from the hero at " << Where(hero);
}

TEST_P(StartView, TheHeroStandsFreeOnTheMeshAndOffTheKerbs) {
  Vec3 at = Hero().GetTransform().Position();
  std::optional<Vec3> onMesh = Rt().GetSystem<NavigationSystem>()->Mesh()->NearestPoint(at);
  ASSERT_TRUE(onMesh.has_value()) << "no navigation mesh at " << Where(at);
  EXPECT_LT(Distance(Flat(*onMesh), Flat(at)), kOnMesh) << "off the mesh at " << Where(at);

  // The body, as spheres up its capsule, touches nothing solid but itself.
  const auto& body = *Hero().GetComponent<CharacterController>();
  for (float up = body.radius + 0.05f; up <= body.height - body.radius; up += body.radius) {
    for (const Ref<Collider>& other :
         Physics::OverlapSphere(at + Vec3::Up() * up, body.radius, kAllLayers, TriggerQuery::Ignore))
      EXPECT_TRUE(IsHeros(*other)) << "stands inside " << other->GetGameObject().Path() << " at "
                                   << Where(at);
  }

  float ground = GroundUnder(at);
  ASSERT_FALSE(std::isnan(ground));
  for (int i = 0; i < 8; ++i) {
    float angle = float(i) * kPi / 4;
    Vec3 around = at + Vec3{std::cos(angle), 0, std::sin(angle)} * kFootRing;
    EXPECT_NEAR(GroundUnder(around), ground, kLevelGround)
        << "a kerb or step beside the start, at " << Where(around);
  }
}

TEST_P(StartView, ThePlayersCarStandsInTheRoad) {
  // Its corners, from the middle of the car in its own frame: none up on a kerb or a sidewalk.
  const Transform& car = Find("PlayerCar")->GetTransform();
  for (Vec3 corner :
       {Vec3{0.9f, 0, 2.1f}, Vec3{-0.9f, 0, 2.1f}, Vec3{0.9f, 0, -2.1f}, Vec3{-0.9f, 0, -2.1f}}) {
    Vec3 at = car.Position() + car.TransformDirection(corner);
    EXPECT_LT(GroundUnder(at), kLevelGround) << "a corner of the car stands on the kerb at " << Where(at);
  }
}

// The open world's start faces its beacon: the guidance test holds that.
class CareerStartView : public StartView {};

TEST_P(CareerStartView, TheHeroFacesTheEnemiesThatWaitForHim) {
  const ::Level& record = Level().Career_GameLevel[size_t(GetParam().level - 1)];
  Transform& hero = Hero().GetTransform();
  Vec3 start = hero.Position(), facing = Flat(hero.Forward()).Normalized();

  RaycastHit hit;
  bool blocked = Physics::Raycast(start + Vec3::Up() * kChestHeight + facing * 0.6f, facing, hit, kClearAhead,
                                  kAllLayers, TriggerQuery::Ignore) &&
                 !hit.collider->GetGameObject().CompareTag("Enemy");
  EXPECT_FALSE(blocked) << hit.collider->GetGameObject().Path() << " stands " << hit.distance << " m ahead";

  // Fighters beyond the hunt distance come to him and guards walk their rounds; the nearest of
  // the fighters that wait on their spot is the way in.
  const GameObject* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& enemy : record.Enemy) {
    float distance = Distance(enemy->GetTransform().Position(), start);
    if (!enemy->GetComponent<EnemyAI>() || (record.HuntBeyond > 0 && distance > record.HuntBeyond)) continue;
    if (distance < nearestDistance) nearestDistance = distance, nearest = enemy.Get();
  }
  if (!nearest) return;  // every enemy of the level comes for the hero or walks a round
  Vec3 toEnemy = Flat(nearest->GetTransform().Position() - start).Normalized();
  float off = std::acos(std::clamp(Dot(facing, toEnemy), -1.0f, 1.0f)) * 180 / kPi;
  EXPECT_LT(off, kFacingDegrees) << "faces " << off << " degrees off " << nearest->Path();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StartView, testing::ValuesIn(Starts({false, true})), Name);
INSTANTIATE_TEST_SUITE_P(EveryLevel, CareerStartView, testing::ValuesIn(Starts({false})), Name);
