// The kit's gun: where a shot goes, what it passes through, what it reports, and how often.
#include "platform/kits/kit_bullet.h"

#include "tests/support/runtime_fixture.h"

namespace {
// Records, for each hit report, the name of the collider's object as its bullet tells it.
class ShotLog : public Behaviour {
 public:
  std::vector<std::string> hits;
  void Record() {
    KitBullet* bullet = KitBullet::Reporting();
    hits.push_back(bullet && bullet->Hit().collider ? bullet->Hit().collider->GetGameObject().Name() : "?");
  }
  static void Describe(ClassInfo<ShotLog>& c) { c.Inherit<Behaviour>().Op("Record", &ShotLog::Record); }
};
REGISTER_CLASS(ShotLog);

// A shooter facing +z with its own capsule around the muzzle, a trigger volume 3 m ahead and a
// wall at 10 m; `extra` adds objects.
std::string GunScene(const std::string& extra = "") {
  return R"({"objects": [
    {"name": "Log", "components": [{"type": "ShotLog"}]},
    {"name": "Shooter", "components": [
      {"type": "CapsuleCollider", "radius": 0.6, "height": 2, "center": [0, 1, 0]},
      {"type": "KitBullet", "muzzle": "Shooter/Muzzle", "fireRate": 4, "maxDamage": 30, "range": 40,
       "coneDegrees": 40, "onHit": [{"target": "Log:ShotLog", "op": "Record"}]}],
     "children": [{"name": "Muzzle", "position": [0, 1.2, 0.2]}]},
    {"name": "Fog", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}]},
    {"name": "Wall", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [40, 6, 1]}]})" +
         extra + "]}";
}
}  // namespace

class KitBulletTest : public RuntimeTest {
 protected:
  std::vector<std::string>& Hits() { return Get<ShotLog>("Log")->hits; }
  KitBullet& Gun() { return *Get<KitBullet>("Shooter"); }
};

TEST_F(KitBulletTest, TheRaySkipsTheShooterAndTriggersAndReportsTheFirstSolidCollider) {
  LoadScene(GunScene());
  Frames(2);
  ASSERT_TRUE(Gun().Fire());
  ASSERT_EQ(Hits(), std::vector<std::string>{"Wall"});
  EXPECT_NEAR(Gun().Hit().point.z, 9.5f, 0.01f);
  EXPECT_NEAR(Gun().Hit().normal.z, -1, 0.01f);
  EXPECT_EQ(KitBullet::Reporting(), nullptr);  // only while the listeners run
}

TEST_F(KitBulletTest, AimsAtTheNearestLiveTargetInSightInsideTheConeAndTurnsToIt) {
  // `degrees` off the shooter's facing, `distance` metres away; `extra` adds components.
  auto target = [](const char* name, float degrees, float distance, const char* extra = "") {
    float r = degrees * kDegToRad;
    return std::string(R"(, {"name": ")") + name + R"(", "tag": "Enemy", "position": [)" +
           std::to_string(std::sin(r) * distance) + ", 0, " + std::to_string(std::cos(r) * distance) +
           R"(], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]})" +
           extra + "]}";
  };
  // Nearer than "Near" but passed over: one outside the cone, one behind, one hidden by a
  // crate, one already down.
  std::string crate = R"(, {"name": "Crate", "position": [0.39, 1, 4.48], "components": [
      {"type": "BoxCollider", "size": [1.5, 3, 0.3]}]})";
  LoadScene(GunScene(target("Near", 30, 8) + target("Wide", 50, 6) + target("Behind", 180, 3) +
                     target("Hidden", 5, 6) +
                     target("Down", 20, 3.5f, R"(, {"type": "KitHealth", "isDead": true})") + crate));
  Frames(2);
  ASSERT_TRUE(Gun().Fire());
  EXPECT_EQ(Hits(), std::vector<std::string>{"Near"});
  EXPECT_NEAR(Find("Shooter")->GetTransform().EulerAngles().y, 30, 0.5f);  // squared up to it

  // With it gone and the shooter facing ahead again, nothing fit is left: straight into the crate.
  Find("Near")->SetActive(false);
  Find("Shooter")->GetTransform().SetRotation(Quat::Identity());
  RunFor(0.3);
  ASSERT_TRUE(Gun().Fire());
  EXPECT_EQ(Hits().back(), "Crate");
  EXPECT_NEAR(Gun().Hit().point.x, 0, 0.01f);
  EXPECT_NEAR(Find("Shooter")->GetTransform().EulerAngles().y, 0, 0.5f);
}

TEST_F(KitBulletTest, ShotsComeNoFasterThanTheFireRate) {
  LoadScene(GunScene());
  Frames(2);
  EXPECT_TRUE(Gun().Fire());
  RunFor(0.2);  // a quarter second between shots at 4 per second
  EXPECT_FALSE(Gun().Fire());
  RunFor(0.06);
  EXPECT_TRUE(Gun().Fire());
  EXPECT_EQ(Hits().size(), 2u);
}
