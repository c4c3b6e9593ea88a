// The generated city as the gameplay scene ships it: streets clear of buildings, every street
// and anchor on one connected navigation mesh, nothing walkable inside a building, and a
// boundary that holds bodies driven at it at full speed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation_system.h"
#include "platform/physics.h"
#include "tests/support/runtime_fixture.h"

namespace {

struct Rect {
  float x0, z0, x1, z1;
  bool Contains(Vec3 p, float inset = 0) const {
    return p.x > x0 + inset && p.x < x1 - inset && p.z > z0 + inset && p.z < z1 - inset;
  }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// Layout objects carry a rectangle as their position (centre) and x, z scale (size).
Rect RectOf(const Transform& t) {
  Vec3 c = t.Position(), s = t.LocalScale();
  return {c.x - s.x / 2, c.z - s.z / 2, c.x + s.x / 2, c.z + s.z / 2};
}

struct Footprint {
  Rect rect;
  float top;
};

}  // namespace

class CityScene : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
    navigation = Rt().GetSystem<NavigationSystem>();
    ASSERT_NE(navigation->Mesh(), nullptr);
  }
  std::vector<std::pair<std::string, Rect>> Streets() {
    std::vector<std::pair<std::string, Rect>> out;
    for (Transform* t : Find("City/Layout/Streets")->GetTransform().Children())
      out.emplace_back(t->GetGameObject().Name(), RectOf(*t));
    return out;
  }
  std::vector<Footprint> Buildings() {
    std::vector<Footprint> out;
    for (BoxCollider* box : Find("City/Colliders/Buildings")->GetComponents<BoxCollider>())
      out.push_back({{box->center.x - box->size.x / 2, box->center.z - box->size.z / 2,
                      box->center.x + box->size.x / 2, box->center.z + box->size.z / 2},
                     box->center.y + box->size.y / 2});
    return out;
  }
  // Every anchor a level may name: starts, ends, spawn areas, task spots and lane route points.
  std::vector<Transform*> Anchors() {
    std::vector<Transform*> out;
    std::vector<Transform*> open{&Find("City/Anchors")->GetTransform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      if (t->ChildCount() == 0) out.push_back(t);
      for (Transform* c : t->Children()) open.push_back(c);
    }
    return out;
  }
  Vec3 Start() { return Find("City/Anchors/Starts/Start1")->GetTransform().Position(); }
  NavigationSystem* navigation = nullptr;
};

TEST_F(CityScene, ShipsItsBakedMeshAndAGridOfStreetsClearOfBuildings) {
  // A mesh baked at load would mean the shipped file no longer matches the city.
  EXPECT_EQ(navigation->Source(), NavigationSystem::MeshSource::File)
      << "the gameplay scene's static geometry changed: rebake with build/release/navmesh_bake Gameplay";
  auto streets = Streets();
  ASSERT_EQ(streets.size(), 14u);  // seven lines each way: six by six blocks
  Rect bounds = RectOf(Find("City/Layout/Bounds")->GetTransform());
  EXPECT_GT(bounds.x1 - bounds.x0, 360);
  EXPECT_GT(bounds.z1 - bounds.z0, 360);
  auto buildings = Buildings();
  EXPECT_GT(buildings.size(), 150u);
  float lowest = 1e9f, highest = 0;
  for (const Footprint& b : buildings) {
    lowest = std::min(lowest, b.top);
    highest = std::max(highest, b.top);
    EXPECT_TRUE(bounds.Contains({b.rect.x0, 0, b.rect.z0}) && bounds.Contains({b.rect.x1, 0, b.rect.z1}));
    for (const auto& [name, street] : streets)
      EXPECT_FALSE(b.rect.Overlaps(street))
          << "a building at " << b.rect.x0 << ", " << b.rect.z0 << " stands on street " << name;
  }
  EXPECT_GT(highest - lowest, 20) << "the skyline should vary";
}

TEST_F(CityScene, EveryStreetAndAnchorIsReachableFromTheStart) {
  NavMesh& mesh = *navigation->Mesh();
  Vec3 start = Start();
  ASSERT_TRUE(mesh.NearestPoint(start));
  for (const auto& [name, street] : Streets()) {
    bool alongX = street.x1 - street.x0 > street.z1 - street.z0;
    float length = alongX ? street.x1 - street.x0 : street.z1 - street.z0;
    // The centre line and both traffic lanes, every 4 m from end to end.
    for (float across : {-1.5f, 0.0f, 1.5f}) {
      for (float t = 2; t < length - 2; t += 4) {
        Vec3 p = alongX ? Vec3{street.x0 + t, 0.1f, (street.z0 + street.z1) / 2 + across}
                        : Vec3{(street.x0 + street.x1) / 2 + across, 0.1f, street.z0 + t};
        auto on = mesh.NearestPoint(p);
        ASSERT_TRUE(on) << name << " has no mesh at " << p.x << ", " << p.z;
        EXPECT_LT(std::hypot(on->x - p.x, on->z - p.z), 0.6f) << name << " at " << p.x << ", " << p.z;
        EXPECT_TRUE(mesh.IsReachable(start, p)) << name << " at " << p.x << ", " << p.z;
      }
    }
  }
  for (Transform* anchor : Anchors()) {
    Vec3 p = anchor->Position();
    auto on = mesh.NearestPoint(p);
    ASSERT_TRUE(on) << anchor->GetGameObject().Name();
    EXPECT_LT(std::hypot(on->x - p.x, on->z - p.z), 0.6f) << anchor->GetGameObject().Name();
    EXPECT_TRUE(mesh.IsReachable(start, p)) << anchor->GetGameObject().Name();
  }
}

TEST_F(CityScene, NothingInsideABuildingIsOnTheMesh) {
  NavMesh& mesh = *navigation->Mesh();
  int probes = 0;
  for (const Footprint& b : Buildings()) {
    for (float x = b.rect.x0 + 0.25f; x < b.rect.x1; x += 2.5f) {
      for (float z = b.rect.z0 + 0.25f; z < b.rect.z1; z += 2.5f) {
        // At street level (the floor inside) and on the roof.
        for (float y : {0.3f, b.top + 0.2f}) {
          ++probes;
          auto on = mesh.NearestPoint({x, y, z});
          if (on) {
            EXPECT_FALSE(b.rect.Contains(*on, 0.01f))
                << "walkable at " << on->x << ", " << on->y << ", " << on->z;
          }
        }
      }
    }
  }
  EXPECT_GT(probes, 10000);
}

TEST_F(CityScene, TheBoundaryHoldsBodiesDrivenAtItAtFullSpeed) {
  Rect bounds = RectOf(Find("City/Layout/Bounds")->GetTransform());
  Vec3 middle{(bounds.x0 + bounds.x1) / 2, 0, (bounds.z0 + bounds.z1) / 2};
  // Car-sized boxes at 60 m/s from 15 m inside, at each wall, at a corner, and skimming along one.
  struct Run {
    Vec3 from, velocity;
  };
  const float v = 60;
  std::vector<Run> runs = {
      {{middle.x, 1, bounds.z1 - 15}, {0, 0, v}},
      {{middle.x, 1, bounds.z0 + 15}, {0, 0, -v}},
      {{bounds.x1 - 15, 1, middle.z}, {v, 0, 0}},
      {{bounds.x0 + 15, 1, middle.z}, {-v, 0, 0}},
      {{bounds.x1 - 15, 1, bounds.z1 - 15}, {v * 0.7f, 0, v * 0.7f}},
      {{bounds.x0 + 3, 1, middle.z}, {-v * 0.3f, 0, v * 0.95f}},
  };
  std::vector<GameObject*> cars;
  for (size_t i = 0; i < runs.size(); ++i) {
    GameObject* car = Rt().CreateObject("TestCar" + std::to_string(i));
    car->GetTransform().SetPosition(runs[i].from);
    car->AddComponent<BoxCollider>()->size = {2, 1.4f, 4.5f};
    car->AddComponent<Rigidbody>()->mass = 1200;
    cars.push_back(car);
  }
  // The hero's body, walked at a sprint into the north wall, and into the north-east corner over
  // the curb of the outer sidewalk.
  std::vector<std::pair<GameObject*, Vec3>> walkers;
  for (Vec3 step : {Vec3{0, -0.1f, 12}, Vec3{8, -0.1f, 9}}) {
    GameObject* hero = Rt().CreateObject("TestHero" + std::to_string(walkers.size()));
    hero->GetTransform().SetPosition({bounds.x1 - 11, 1.0f, bounds.z1 - 30});  // on the outermost street
    hero->AddComponent<CharacterController>()->height = 1.8f;
    walkers.emplace_back(hero, step);
  }
  Frames(1);
  for (size_t i = 0; i < runs.size(); ++i) cars[i]->GetComponent<Rigidbody>()->SetVelocity(runs[i].velocity);
  for (int frame = 0; frame < 180; ++frame) {
    for (auto& [hero, velocity] : walkers)
      hero->GetComponent<CharacterController>()->Move(velocity * (1.0f / 60));
    Frames(1);
    for (size_t i = 0; i < runs.size(); ++i) {
      Vec3 p = cars[i]->GetTransform().Position();
      ASSERT_TRUE(bounds.Contains(p))
          << "run " << i << " left the city at " << p.x << ", " << p.z << " (frame " << frame << ")";
    }
    for (auto& [hero, velocity] : walkers) {
      Vec3 p = hero->GetTransform().Position();
      ASSERT_TRUE(bounds.Contains(p))
          << hero->Name() << " walked out at " << p.x << ", " << p.y << ", " << p.z << " frame " << frame;
    }
  }
  // Both reached a wall: the run was long enough to test it.
  for (auto& [hero, velocity] : walkers) {
    Vec3 p = hero->GetTransform().Position();
    EXPECT_TRUE(p.x > bounds.x1 - 1.5f || p.z > bounds.z1 - 1.5f)
        << hero->Name() << " stopped at " << p.x << ", " << p.z;
  }
}

TEST_F(CityScene, CareerLevelOneStandsOnTheCitysAnchors) {
  Frames(1);  // the level set-up places the hero and the car before the first frame
  auto at = [&](const std::string& path) { return Find(path)->GetTransform().Position(); };
  // Bodies settle onto the ground and agents onto their mesh: near enough is on the anchor.
  auto same = [](Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z) < 0.25f && std::abs(a.y - b.y) < 0.25f;
  };
  EXPECT_TRUE(same(at("Hero0"), at("City/Anchors/Starts/Start1")));
  EXPECT_TRUE(same(at("PlayerCar"), at("City/Anchors/Starts/Car1")));
  const char* spawns[] = {"Plaza3", "Plaza1", "Plaza2"};
  for (int i = 0; i < 3; ++i) {
    Vec3 spawn = at(std::string("City/Anchors/Spawns/") + spawns[i]);
    EXPECT_TRUE(same(at("Levels/Career1/Enemy" + std::to_string(i + 1)), spawn));
    EXPECT_TRUE(same(at("Levels/Career1/EnemyPoint" + std::to_string(i + 1)), spawn));
  }
  // Career level 2 and the open world start elsewhere in the city, each by its own anchor (career
  // level 2's start steps aside from the lamp post behind its anchor, so the camera has room).
  EXPECT_LT(Distance(at("Levels/Career2/PlayerStart"), at("City/Anchors/Starts/Start2")), 2.0f);
  EXPECT_TRUE(same(at("Levels/Open2/CarStart"), at("City/Anchors/Starts/Car4")));
}
