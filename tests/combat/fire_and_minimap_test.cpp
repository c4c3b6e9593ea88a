// The gun's hits through the fire handler, and the minimap losing a dead enemy's dot at once.
#include "combat/health_controller.h"
#include "combat/player_handler.h"
#include "combat/shot_receiver.h"
#include "level/game_system.h"
#include "platform/kits/kit_bullet.h"
#include "platform/kits/minimap.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Stands in for the fighter AI: counts the shots that reach it.
class ShotTaker : public Behaviour, public ShotReceiver {
 public:
  int shots = 0;
  int lastDamage = 0;
  void DamageEnemy(Vec3, Vec3, int damage) override {
    ++shots;
    lastDamage = damage;
  }
  static void Describe(ClassInfo<ShotTaker>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(ShotTaker);

// A shooter facing +z with its muzzle where the hero holds the gun and, `distance` metres ahead, a
// target tagged `tag` that takes shots.
std::string FireScene(const std::string& tag, float distance = 6) {
  return R"({"objects": [
    {"name": "Hero", "components": [
      {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "PlayerHandler"},
      {"type": "KitBullet", "muzzle": "Hero/Muzzle", "maxDamage": 35, "onHit": [{"target": "Hero:PlayerHandler", "op": "Fire"}]}],
     "children": [{"name": "Muzzle", "position": [0.25, 1.3, 0.45]}]},
    {"name": "Target", "tag": ")" +
         tag + R"(", "position": [0, 0, )" + std::to_string(distance) + R"(], "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "ShotTaker"}]}]})";
}
}  // namespace

class FireHandler : public RuntimeTest {};

TEST_F(FireHandler, AShotOnAnEnemyDealsTheBulletsMaximumDamageAndOtherHitsDoNothing) {
  struct Case {
    const char* tag;
    float distance;
    int shots;
  };
  // 0.75 m: an enemy pressed against the hero, the muzzle already inside its body.
  for (Case c :
       {Case{"Enemy", 6, 1}, Case{"Enemy", 0.75f, 1}, Case{"Untagged", 6, 0}, Case{"Player", 6, 0}}) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance));
    LoadScene(FireScene(c.tag, c.distance));
    Frames(2);
    ASSERT_TRUE(Get<KitBullet>("Hero")->Fire());
    EXPECT_EQ(Get<ShotTaker>("Target")->shots, c.shots);
    if (c.shots) {
      EXPECT_EQ(Get<ShotTaker>("Target")->lastDamage, 35);
    }
  }
}

TEST_F(FireHandler, FireOutsideABulletsReportDoesNothing) {
  LoadScene(FireScene("Enemy"));
  Frames(2);
  Get<PlayerHandler>("Hero")->Fire();  // a stray binding: no bullet is reporting
  EXPECT_EQ(Get<ShotTaker>("Target")->shots, 0);
}

class MinimapIcons : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
  }
};

TEST_F(MinimapIcons, ADeadEnemysDotIsGoneTheSameFrameAndDotsTurnWithTheView) {
  LoadScene(R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
    {"name": "View", "rotation": [0, 90, 0]},
    {"name": "Map", "components": [{"type": "Minimap", "target": "Hero", "view": "View", "range": 60,
      "corner": [0, 0], "size": 200}]},
    {"name": "Hero", "tag": "Player"},
    {"name": "Far", "tag": "Enemy", "position": [70, 0, 0], "components": [{"type": "MinimapItem"}]},
    {"name": "Car", "position": [0, 0, -30], "components": [{"type": "MinimapItem", "icon": "Car"}]},
    {"name": "Enemy", "tag": "Enemy", "position": [30, 0, 0], "components": [
      {"type": "Animation", "controller": "controller:enemy"},
      {"type": "MinimapItem", "icon": "Enemy"},
      {"type": "AudioSource", "clip": "sound:death", "playOnStart": false},
      {"type": "HealthController", "power": 50, "healthBar": "Enemy/Bar", "deathSound": "Enemy:AudioSource"}],
     "children": [{"name": "Bar"}]}]})");
  Frames(1);
  auto icons = Get<Minimap>("Map")->Icons();
  ASSERT_EQ(icons.size(), 2u);  // the far enemy is past the rim
  for (const auto& icon : icons) {
    if (icon.icon == MinimapIcon::Enemy) {  // the view looks down +x: the enemy is straight up
      EXPECT_NEAR(icon.screen.x, 100, 0.5f);
      EXPECT_NEAR(icon.screen.y, 50, 0.5f);
    } else {  // the car: 30 m to the view's right (its right is -z)
      EXPECT_NEAR(icon.screen.x, 150, 0.5f);
      EXPECT_NEAR(icon.screen.y, 100, 0.5f);
    }
  }
  Get<HealthController>("Enemy")->HealthDeduct(80);
  icons = Get<Minimap>("Map")->Icons();  // no frame in between
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].icon, MinimapIcon::Car);
}

// The next objective may lie far across town: its marker waits on the rim in its direction, just
// inside it, while far enemies and cars stay off the map.
TEST_F(MinimapIcons, AMarkerBeyondTheRangeWaitsOnTheRimInItsDirection) {
  LoadScene(R"({"objects": [
    {"name": "View", "rotation": [0, 90, 0]},
    {"name": "Map", "components": [{"type": "Minimap", "target": "Hero", "view": "View", "range": 60,
      "corner": [0, 0], "size": 200}]},
    {"name": "Hero", "tag": "Player"},
    {"name": "FarEnemy", "position": [0, 0, 90], "components": [{"type": "MinimapItem"}]},
    {"name": "FarCar", "position": [0, 0, -90], "components": [{"type": "MinimapItem", "icon": "Car"}]},
    {"name": "Goal", "position": [150, 0, 0], "components": [{"type": "MinimapItem", "icon": "Marker"}]},
    {"name": "Side", "position": [0, 0, 600], "components": [{"type": "MinimapItem", "icon": "Marker"}]}]})");
  Frames(1);
  auto icons = Get<Minimap>("Map")->Icons();
  ASSERT_EQ(icons.size(), 2u);
  for (const auto& icon : icons) EXPECT_EQ(icon.icon, MinimapIcon::Marker);
  EXPECT_NEAR(icons[0].screen.x, 100, 0.5f);  // straight ahead of the view: top of the map
  EXPECT_NEAR(icons[0].screen.y, 8, 0.5f);
  EXPECT_NEAR(icons[1].screen.x, 8, 0.5f);  // +z is the view's left
  EXPECT_NEAR(icons[1].screen.y, 100, 0.5f);
}

// A map that pins enemies shows a far one on the rim in its direction; a far car still stays off.
TEST_F(MinimapIcons, AMapThatPinsEnemiesShowsAFarOneOnTheRim) {
  LoadScene(R"({"objects": [
    {"name": "View", "rotation": [0, 90, 0]},
    {"name": "Map", "components": [{"type": "Minimap", "target": "Hero", "view": "View", "range": 60,
      "corner": [0, 0], "size": 200, "pinEnemies": true}]},
    {"name": "Hero", "tag": "Player"},
    {"name": "FarEnemy", "position": [0, 0, 90], "components": [{"type": "MinimapItem"}]},
    {"name": "NearEnemy", "position": [30, 0, 0], "components": [{"type": "MinimapItem"}]},
    {"name": "FarCar", "position": [0, 0, -90], "components": [{"type": "MinimapItem", "icon": "Car"}]}]})");
  Frames(1);
  auto icons = Get<Minimap>("Map")->Icons();
  ASSERT_EQ(icons.size(), 2u);
  for (const auto& icon : icons) EXPECT_EQ(icon.icon, MinimapIcon::Enemy);
  EXPECT_NEAR(icons[0].screen.x, 8, 0.5f);  // +z is the view's left: on the rim there
  EXPECT_NEAR(icons[0].screen.y, 100, 0.5f);
  EXPECT_NEAR(icons[1].screen.x, 100, 0.5f);  // the near one where it stands, half-way up
  EXPECT_NEAR(icons[1].screen.y, 50, 0.5f);
}

TEST_F(MinimapIcons, IconsAddedHiddenOrDestroyedAtRunTimeShowOrGoAtOnce) {
  LoadScene(R"({"objects": [
    {"name": "Map", "components": [{"type": "Minimap", "target": "Hero", "range": 60}]},
    {"name": "Hero", "tag": "Player"},
    {"name": "Marker", "position": [0, 0, 10], "components": [{"type": "MinimapItem", "icon": "Marker"}]}]})");
  Frames(1);
  Minimap& map = *Get<Minimap>("Map");
  GameObject* car = Rt().CreateObject("Car");
  car->GetTransform().SetPosition({10, 0, 0});
  car->AddComponent<MinimapItem>()->icon = MinimapIcon::Car;
  auto kinds = [&map] {
    std::vector<MinimapIcon> out;
    for (const auto& icon : map.Icons()) out.push_back(icon.icon);
    return out;
  };
  EXPECT_EQ(kinds(), (std::vector<MinimapIcon>{MinimapIcon::Marker, MinimapIcon::Car}));
  Find("Marker")->SetActive(false);
  EXPECT_EQ(kinds(), std::vector<MinimapIcon>{MinimapIcon::Car});
  Find("Marker")->SetActive(true);
  Rt().Destroy(car);
  EXPECT_EQ(kinds(), std::vector<MinimapIcon>{MinimapIcon::Marker});
  Frames(1);
  EXPECT_EQ(kinds(), std::vector<MinimapIcon>{MinimapIcon::Marker});
}
