// What the renderer is given to make the city look right: material fields (emission, masks,
// world tiling, unlit, sky lighting), static renderers merged per material, the quality level a
// device starts at and keeps, and effects triggered by name.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app.h"
#include "platform/base/settings.h"
#include "platform/rendering_quality.h"
#include "platform/rendering_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Checks the data handed to the renderer rather than drawn pixels. Each call of Frame() builds a
// new RenderFrame from the current scene, so a test changes an object and calls it again to see
// what followed. Other tests load shipped materials and effects, or feed a GPU name and screen
// size to the quality choice and read back the stored setting. The light cone test at the end
// needs no running game and works on a Light alone.
class RenderingLook : public RuntimeTest {
 protected:
  RenderFrame Frame() { return Rt().GetSystem<RenderingSystem>()->BuildFrame(); }
};

TEST_F(RenderingLook, ShippedMaterialsCarryEmissionTilingUnlitAndSkyLighting) {
  const Material* facade = LoadMaterial("surfaces/facade_brick");
  ASSERT_NE(facade, nullptr);
  EXPECT_GT(facade->emission.r, 0.5f);
  EXPECT_EQ(facade->emissionMask.name, "surfaces/window_mask");
  EXPECT_GT(facade->tile, 0);
  const Material* night = LoadMaterial("sky3");
  ASSERT_NE(night, nullptr);
  // The night sky material must bring its own fog and ambient light, along with a dim sun.
  EXPECT_TRUE(night->hasFog && night->hasAmbient);
  EXPECT_LT(night->sunTint.r, 0.5f);
  EXPECT_GT(night->glow, 1.0f) << "lights shine at night";
  EXPECT_LT(LoadMaterial("sky1")->glow, night->glow);
  EXPECT_TRUE(LoadMaterial("health_bar")->unlit);
  for (const char* road : {"road1", "road2", "road3", "road4"}) {
    const Material* m = LoadMaterial(road);
    ASSERT_NE(m, nullptr) << road;
    EXPECT_NE(m->Image(), nullptr) << road << " has its generated surface";
  }
}

TEST_F(RenderingLook, StaticRenderersMergePerMaterialInWorldSpace) {
  LoadScene(R"({"objects": [
    {"name": "A1", "position": [10, 0, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:skin1"], "isStatic": true}]},
    {"name": "A2", "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [4, 1, 1],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:skin1"], "isStatic": true}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "mesh:sphere", "materials": ["material:skin2"], "isStatic": true}]},
    {"name": "Mover", "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:skin1"]}]}]})");
  // Vertex counts are compared with the cube's own, so the test holds however the cube is built.
  size_t cube = LoadMesh("cube")->positions.size();
  RenderFrame f = Frame();
  // One merge for each material in use by static renderers: skin1 with A1 and A2, skin2 with B.
  // Mover uses skin1 too but is not static, so it stays out.
  ASSERT_EQ(f.statics.size(), 2u);
  ASSERT_EQ(f.renderers.size(), 1u) << "only the mover is drawn on its own";
  const StaticMesh& a = *f.statics[0];
  EXPECT_EQ(a.material, LoadMaterial("skin1"));
  EXPECT_EQ(a.mesh.positions.size(), 2 * cube);
  EXPECT_EQ(a.mesh.indices.size(), 2 * LoadMesh("cube")->indices.size());
  // A1 spans x 9..11; A2, turned a quarter, spans z 3..7.
  EXPECT_NEAR(a.boundsMax.x, 11, 1e-4);
  // A2 must be scaled before it is turned: its 4 m length along x then lies along z and reaches 5
  // + 2 = 7. In the other order it would reach only 5.5.
  EXPECT_NEAR(a.boundsMax.z, 7, 1e-4);
  // A2's scale differs by axis, so its normals change length when transformed unless they are
  // normalised again.
  for (Vec3 n : a.mesh.normals) EXPECT_NEAR(n.Length(), 1, 1e-4) << "normals stay unit under scale";
  // When meshes are joined, the indices of the second must be shifted by the vertex count of the
  // first; a shift too large would point past the end here.
  for (uint32_t i : a.mesh.indices) ASSERT_LT(i, a.mesh.positions.size());

  uint64_t generation = f.staticGeneration;
  EXPECT_EQ(Frame().staticGeneration, generation) << "nothing changed: no rebuild";
  // Changing the material of a static renderer has to count as a change to the merges, although
  // nothing moved.
  Get<MeshRenderer>("A2")->SetMaterialByName("skin2");
  f = Frame();
  EXPECT_NE(f.staticGeneration, generation);
  EXPECT_EQ(f.statics[0]->mesh.positions.size(), cube) << "A2 moved to the other material's merge";
  // With A2 gone to skin2, A1 was the last static user of skin1. Hiding it must remove that merge
  // altogether, not leave an empty one.
  Find("A1")->SetActive(false);
  f = Frame();
  ASSERT_EQ(f.statics.size(), 1u);
  EXPECT_EQ(f.statics[0]->material, LoadMaterial("skin2"));
}

// Levels run from 0 to 2 in these cases. The same phone GPU gets 2 at 2340x1080 (2.5 million
// pixels) but 1 at 3200x1440 (4.6 million), while the desktop card keeps 2 at 8.3 million. A
// software renderer and an empty name both get the middle level.
TEST(RenderQuality, FirstStartLevelFollowsTheGpuAndTheScreen) {
  struct Case {
    const char* renderer;
    int width, height;
    int level;
  };
  const Case cases[] = {
      {"Mali-400 MP", 1280, 720, 0},
      {"Adreno (TM) 506", 1280, 720, 1},
      {"Adreno (TM) 650", 2340, 1080, 2},
      {"Adreno (TM) 650", 3200, 1440, 1},  // a large screen costs a level on a phone
      {"PowerVR Rogue GE8320", 1600, 720, 1},
      {"Mali-G710", 2400, 1080, 2},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 1280, 720, 1},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 3840, 2160, 2},
      {"", 1280, 720, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderQuality::ChooseLevel(c.renderer, c.width, c.height), c.level)
        << c.renderer << " " << c.width << "x" << c.height;
}

TEST_F(RenderingLook, TheChosenLevelIsStoredAndLaterStartsKeepTheStoredOne) {
  // The test needs a start with nothing stored, since a stored level would win over the one chosen
  // from the GPU.
  ASSERT_FALSE(Settings::HasKey(App::kQualityLevelKey));
  RenderQuality::ApplyAtStart("Mali-400 MP", 1280, 720);
  EXPECT_EQ(App::QualityLevel(), 0);
  // The fallback of -1 tells a missing key apart from a stored level 0.
  EXPECT_EQ(Settings::GetInt(App::kQualityLevelKey, -1), 0);
  App::SetQualityLevel(2);  // the quality menu
  EXPECT_EQ(Settings::GetInt(App::kQualityLevelKey, -1), 2);
  // The GPU and screen alone would give 0 again, so a 2 here can only come from the stored
  // setting.
  RenderQuality::ApplyAtStart("Mali-400 MP", 1280, 720);  // the next start on the same phone
  EXPECT_EQ(App::QualityLevel(), 2);
}

TEST_F(RenderingLook, NamedEffectsPlayWhereTheyAreCalledAndCleanUpAfter) {
  LoadScene(R"({"objects": []})");
  ParticleEffect* hit = ParticleEffect::PlayAt(TemplateAsset{"effects/HitBurst"}, {1, 2, 3});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->IsPlaying());
  // Particles must be there straight away, before a single frame has run.
  EXPECT_GT(hit->ParticleCount(), 0);
  EXPECT_EQ(hit->GetTransform().Position(), (Vec3{1, 2, 3}));
  // The Ref turns false when the object is destroyed. The raw pointer hit does not, so it must not
  // be used after RunFor.
  Ref<GameObject> object(&hit->GetGameObject());
  RunFor(1.5);
  EXPECT_FALSE(object) << "a one-shot effect goes once its particles are gone";
  // Every shipped effect loads and carries an effect.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(CONTENT_DIR) / "templates/effects")) {
    std::string name = "effects/" + entry.path().stem().string();
    // Clearing before each effect ties whatever is logged to that one. The first entry's text in
    // the message below is read only if the check fails, when there is an entry to read.
    Log::ClearCaptured();
    ParticleEffect* fx = ParticleEffect::PlayAt(TemplateAsset{name}, {});
    EXPECT_NE(fx, nullptr) << name;
    EXPECT_TRUE(Log::Captured().empty()) << name << ": " << Log::Captured()[0].text;
  }
}
}  // namespace

// A spot light's cone reaches the shader as two cosines: full strength inside the inner one,
// nothing outside the outer one. Odd angles stay usable (an inner wider than the outer, a cone
// past 180) and a point light is lit all round.
TEST(LightCone, CosinesOfTheHalfAnglesKeptInOrder) {
  // Angles are full cone widths in degrees, so 60 / 30 gives the cosines of 30 and 15, about 0.866
  // and 0.966. An inner angle wider than the outer is held to it with a gap of 0.001, an outer of
  // 400 is cut to 179, and a negative inner counts as 0, whose cosine is 1. For a point light the
  // pair is -2 and -1: no cosine is below -1, so every direction is at full strength.
  struct Case {
    LightType type;
    float outer, inner;
    float cosOuter, cosInner;
  } cases[] = {
      {LightType::Spot, 60, 30, std::cos(30 * kDegToRad), std::cos(15 * kDegToRad)},
      {LightType::Spot, 40, 90, std::cos(20 * kDegToRad), std::cos(20 * kDegToRad) + 1e-3f},
      {LightType::Spot, 400, 179, std::cos(89.5f * kDegToRad), std::cos(89.5f * kDegToRad) + 1e-3f},
      {LightType::Spot, 50, -10, std::cos(25 * kDegToRad), 1},
      {LightType::Point, 60, 30, -2, -1},
  };
  for (const Case& c : cases) {
    Light light;
    light.type = c.type;
    light.spotAngle = c.outer;
    light.innerSpotAngle = c.inner;
    Vec2 cone = light.ConeCosines();
    // The tolerance is a hundred times finer than the 0.001 gap, so a missing gap would fail.
    EXPECT_NEAR(cone.x, c.cosOuter, 1e-5f) << c.outer << " / " << c.inner;
    EXPECT_NEAR(cone.y, c.cosInner, 1e-5f) << c.outer << " / " << c.inner;
    // The inner cosine must be strictly larger, even where both angles were cut to the same value.
    EXPECT_GT(cone.y, cone.x);
  }
}
