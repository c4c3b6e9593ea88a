// Many renderers sharing meshes and materials cost one draw call per pair; the quality level
// sets the shadow map, anti-aliasing and the draw distance.
#include <fstream>

#include "tests/window/window_fixture.h"

namespace {
// A content folder with four plain materials and an orange sky.
class FourMaterials : public WindowTest {
 protected:
  std::filesystem::path ContentDir() const override {
    static TempFolder folder = [] {
      TempFolder f;
      std::filesystem::create_directories(f.path / "materials");
      const char* colours[] = {"[1, 0, 0, 1]", "[0, 1, 0, 1]", "[0, 0, 1, 1]", "[1, 1, 0, 1]"};
      for (int i = 0; i < 4; ++i)
        std::ofstream(f.path / "materials" / ("m" + std::to_string(i) + ".json"))
            << "{\"colour\": " << colours[i] << "}";
      std::ofstream(f.path / "materials" / "sky.json") << R"({"colour": [0.9, 0.5, 0.2, 1]})";
      std::ofstream(f.path / "build.json") << R"({"scenes": []})";
      return f;
    }();
    return folder.path;
  }
};

// A camera at the origin looking down +z, a sun from above, and `objects`.
std::string SceneWith(const std::string& objects) {
  return R"({"settings": {"sky": "material:sky"}, "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 10, -40], "rotation": [20, 0, 0],
     "components": [{"type": "Camera", "farClipPlane": 300}]},
    {"name": "Sun", "rotation": [60, 20, 0], "components": [{"type": "Light"}]})" +
         objects + "]}";
}
}  // namespace

TEST_F(FourMaterials, TwoThousandBoxesAreAFewDrawCalls) {
  std::string boxes;
  for (int i = 0; i < 2000; ++i) {
    int x = i % 50, z = i / 50;
    boxes += ",{\"name\": \"B" + std::to_string(i) + "\", \"position\": [" + std::to_string(x * 2 - 50) +
             ", 0.5, " + std::to_string(z * 2) +
             "], \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"mesh:cube\", " +
             "\"materials\": [\"material:m" + std::to_string(i % 4) + "\"]}]}";
  }
  LoadScene(SceneWith(boxes));
  for (int level = 0; level < App::QualityLevelCount(); ++level) {
    SCOPED_TRACE(App::QualityLevelSettings(level).name);
    App::SetQualityLevel(level);
    Draw(1);
    const GlFrameStats& stats = Renderer().LastFrameStats();
    EXPECT_EQ(stats.batches, 4);
    EXPECT_EQ(stats.instances, 2000);
    // Sky, four batches, and (with a shadow map) one shadow draw for the cube they share.
    bool map = App::QualityLevelSettings(level).shadowMapSize > 0;
    EXPECT_EQ(stats.shadowDrawCalls, map ? 1 : 0);
    EXPECT_EQ(stats.sceneDrawCalls, 5 + (map ? 1 : 0));
    EXPECT_LE(stats.DrawCalls(), 40);
  }
}

TEST_F(FourMaterials, QualityLevelsSetShadowsAndDrawDistance) {
  // A near box over a ground plane, and a far one at 200 m (inside the camera's 300 m).
  LoadScene(SceneWith(R"(,
    {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:m1"]}]},
    {"name": "Near", "position": [0, 1, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:m0"]}]},
    {"name": "Far", "position": [0, 10, 200], "scale": [20, 20, 20],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:m2"]}]})"));
  Vec3 far = Camera::Main()->WorldToScreenPoint(Find("Far")->GetTransform().Position());
  struct Case {
    const char* level;
    int shadowDrawCalls;  // the plane and the cube into the shadow map; none without a map
    bool farShown;
    bool antiAliased;
  };
  for (Case c : {Case{"High", 2, true, true}, Case{"Medium", 2, false, true}, Case{"Low", 0, false, false}}) {
    SCOPED_TRACE(c.level);
    App::SetQualityLevel(App::QualityLevelByName(c.level));
    CapturedImage image = Draw(1);
    const GlFrameStats& stats = Renderer().LastFrameStats();
    EXPECT_EQ(stats.shadowDrawCalls, c.shadowDrawCalls);
    // Sky, three batches, the shadow map (no blobs at Low: nothing here moves).
    EXPECT_EQ(stats.sceneDrawCalls, 1 + 3 + c.shadowDrawCalls);
    EXPECT_EQ(stats.samples > 1, c.antiAliased);
    // The far box shows through the fog, or is beyond the draw distance and only sky is there.
    Pixel p = PixelAt(image, far.x, far.y), sky = PixelAt(image, far.x + 400, far.y);
    int difference = std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b);
    EXPECT_EQ(difference > 40, c.farShown) << p.r << " " << p.g << " " << p.b;
  }
}

TEST_F(FourMaterials, ParticleBurstsDrawAsBillboardsUntilTheyDie) {
  LoadScene(SceneWith(R"(,
    {"name": "Burst", "position": [0, 5, 0],
     "components": [{"type": "ParticleEffect", "burstCount": 40, "lifetime": 1, "startSpeed": 0, "startSize": 4,
                     "startColor": [1, 1, 1, 1]}]})"));
  Vec3 at = Camera::Main()->WorldToScreenPoint(Find("Burst")->GetTransform().Position());
  Pixel p = PixelAt(Draw(1), at.x, at.y);
  EXPECT_TRUE(p.r > 240 && p.g > 240 && p.b > 240)
      << p.r << " " << p.g << " " << p.b;  // white over the orange sky
  Pixel beside = PixelAt(Renderer().ReadPixels(), at.x + 200, at.y);
  EXPECT_LT(beside.b, 200);
  p = PixelAt(Draw(90), at.x, at.y);  // 1.5 s: every particle has died
  EXPECT_NEAR(p.b, beside.b, 12);
}
