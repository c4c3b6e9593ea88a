// The look of the 3D pass, read back from pixels: the sun's shadow (soft, attached to its caster,
// no acne on lit ground), blob shadows at the lowest level, night lights through emission and
// point lights, fog that meets the sky, and unlit materials keeping their colour.
#include <fstream>

#include "tests/window/window_fixture.h"

namespace {
class Lighting : public WindowTest {
 protected:
  // MakeOptions calls this for every test, but the static folder is filled on the first call only,
  // so all the lighting tests read the same files.
  std::filesystem::path ContentDir() const override {
    static TempFolder folder = [] {
      TempFolder f;
      std::filesystem::create_directories(f.path / "materials");
      // The stream is a temporary that closes at the end of its statement, so each file is
      // complete before a runtime reads it.
      auto write = [&](const char* name, const char* json) {
        std::ofstream(f.path / "materials" / (std::string(name) + ".json")) << json;
      };
      write("grey", R"({"colour": [0.6, 0.6, 0.6, 1]})");
      write("glowing", R"({"colour": [0.3, 0.3, 0.3, 1], "emission": [1, 0.6, 0.2]})");
      write("marker", R"({"colour": [0.9, 0.1, 0.1, 1], "unlit": true})");
      // The two skies differ most in "glow", 0.2 by day against 2 by night; the night test relies
      // on that gap.
      write("day", R"({"colour": [0.3, 0.5, 0.9, 1], "fog": [0.75, 0.8, 0.9], "glow": 0.2})");
      write("night", R"({"colour": [0.02, 0.03, 0.1, 1], "fog": [0.08, 0.1, 0.16],
                        "sunTint": [0.15, 0.18, 0.3], "ambient": [0.1, 0.1, 0.15], "glow": 2})");
      std::ofstream(f.path / "build.json") << R"({"scenes": []})";
      return f;
    }();
    return folder.path;
  }
  // The sun travels down and towards +x; the camera looks steeply down at the ground round z 2.
  void LoadGround(const std::string& sky, const std::string& objects) {
    // `objects` is pasted straight after the Ground entry, so it must be empty or start with a
    // comma, or the JSON breaks.
    LoadScene(R"({"settings": {"sky": "material:)" + sky + R"("}, "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 14, -6], "rotation": [60, 0, 0],
       "components": [{"type": "Camera", "farClipPlane": 200}]},
      {"name": "Sun", "rotation": [45, 90, 0], "components": [{"type": "Light", "intensity": 1.2}]},
      {"name": "Ground", "scale": [6, 1, 6],
       "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:grey"]}]})" +
              objects + "]}");
  }
  // Sums the three channels, 0 to 765, at the pixel where a ground point appears. The point must
  // be in the main camera's view: PixelAt clamps to the image, so one outside it silently reads an
  // edge pixel.
  int Brightness(const CapturedImage& image, Vec3 world) {
    Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    Pixel p = PixelAt(image, s.x, s.y);
    return p.r + p.g + p.b;
  }
};

// The leading comma lets this follow Ground in LoadGround. Centred at y 2 and 4 tall, the box
// stands exactly on the ground.
constexpr const char* kTallBox = R"(,
  {"name": "Box", "position": [0, 2, 0], "scale": [2, 4, 2],
   "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:grey"], "isStatic": true}]})";
}  // namespace

TEST_F(Lighting, TheSunsShadowIsSoftAttachedAndLeavesLitGroundClean) {
  LoadGround("day", kTallBox);
  CapturedImage image = Draw(2);
  // The reference spot is on the sunward side of the box, which the shadow, running towards +x,
  // can't reach.
  int lit = Brightness(image, {-4, 0, -3});
  // The box (x -1..1, z -1..1, 4 m tall) shades the ground beside it to x 5, from its very base.
  for (float x : {1.15f, 3.0f, 4.5f}) EXPECT_LT(Brightness(image, {x, 0, -0.8f}), lit * 3 / 4) << "x " << x;
  // Lit ground is smooth (the sun's sheen shifts slowly across it): no acne pattern.
  for (float z : {-3.0f, -2.0f}) {
    // Both rows pass in front of the shadow's strip (z -1..1), so they are lit from end to end.
    // Comparing neighbours 0.2 apart lets a slow drift through but catches stripes.
    int last = Brightness(image, {-5, 0, z}), steepest = 0;
    for (float x = -4.8f; x <= 5; x += 0.2f) {
      int b = Brightness(image, {x, 0, z});
      steepest = std::max(steepest, std::abs(b - last));
      last = b;
    }
    EXPECT_LE(steepest, 6) << "z " << z;
  }
  // Across the shadow's front edge (z = -1) the brightness passes through values in between.
  int shade = Brightness(image, {3, 0, -0.5f}), between = 0;
  for (float z = -1.5f; z <= -0.5f; z += 0.02f) {
    int b = Brightness(image, {3, 0, z});
    // The margin of 10 at both ends keeps fully lit and fully shaded samples out of the count.
    if (b > shade + 10 && b < lit - 10) ++between;
  }
  EXPECT_GE(between, 3) << "a soft edge, not a hard step";
}

TEST_F(Lighting, TheLowestLevelPutsBlobsUnderMoversInsteadOfAMap) {
  // SetUp puts the highest level back before each test, so this doesn't leak into the next one.
  App::SetQualityLevel(0);
  LoadGround("day", std::string(kTallBox) + R"(,
    {"name": "Mover", "position": [-4, 0.5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true},
                    {"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:grey"]}]})");
  CapturedImage image = Draw(2);
  EXPECT_EQ(Renderer().LastFrameStats().shadowDrawCalls, 0);
  int lit = Brightness(image, {-4, 0, -3});
  // The mover's front face is at z -0.5, so this reads ground just 0.05 in front of it, not the
  // cube.
  EXPECT_LT(Brightness(image, {-4, 0, -0.55f}), lit * 4 / 5) << "a blob round the mover's feet";
  // This point would lie in the box's mapped shadow. It is compared at the same x, so the sheen's
  // drift across the ground hardly counts.
  EXPECT_GT(Brightness(image, {3, 0, -0.8f}), Brightness(image, {3, 0, -3}) - 8) << "scenery casts no blob";
}

TEST_F(Lighting, NightSkiesLightEmissionAndLampsThatDaylightDrownsOut) {
  // Window and Wall mirror each other across x 0, lifted 0.01 so they don't fight the ground for
  // depth.
  const std::string objects = R"(,
    {"name": "Window", "position": [-3, 0.01, 0], "scale": [0.2, 1, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:glowing"]}]},
    {"name": "Wall", "position": [3, 0.01, 0], "scale": [0.2, 1, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:glowing"]}]},
    {"name": "Lamp", "position": [3, 1.5, 4], "components": [{"type": "Light", "lightType": "Point", "range": 4, "intensity": 2}]})";
  auto contrast = [&](const char* sky) {
    LoadGround(sky, objects);
    // With Wall turned grey, only the material differs. The glowing base colour is half as bright
    // as grey (0.3 against 0.6), so Window can win only through emission.
    Find("Wall")->GetComponent<MeshRenderer>()->SetMaterialByName("grey");
    CapturedImage image = Draw(2);
    // First the emission contrast, then the lamp's: the ground right below it against the mirrored
    // spot, about 6.2 away and beyond its range of 4.
    return std::pair{Brightness(image, {-3, 0, 0}) - Brightness(image, {3, 0, 0}),
                     Brightness(image, {3, 0, 4}) - Brightness(image, {-3, 0, 4})};
  };
  auto [dayWindow, dayLamp] = contrast("day");
  auto [nightWindow, nightLamp] = contrast("night");
  EXPECT_GT(nightWindow, 150) << "a lit window stands out at night";
  EXPECT_GT(nightWindow, dayWindow + 60);
  EXPECT_GT(nightLamp, 60) << "a pool of lamp light on the ground";
  EXPECT_GT(nightLamp, dayLamp);
}

TEST_F(Lighting, FogMeetsTheSkyAtTheHorizonAndUnlitKeepsItsColour) {
  LoadScene(R"({"settings": {"sky": "material:day"}, "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, 0], "components": [{"type": "Camera", "farClipPlane": 150}]},
    {"name": "Sun", "rotation": [45, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "scale": [100, 1, 100],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:grey"]}]},
    {"name": "Marker", "position": [0, 1.5, 3], "rotation": [0, 180, 0], "scale": [0.5, 0.5, 0.5],
     "components": [{"type": "MeshRenderer", "mesh": "mesh:quad", "materials": ["material:marker"]}]}]})");
  CapturedImage image = Draw(2);
  // The camera is level, so the horizon falls on the middle row; y counts upwards, so 3 less is
  // ground and 3 more is sky.
  int centreY = Screen::Height() / 2;
  Pixel ground = PixelAt(image, 200, float(centreY - 3)), sky = PixelAt(image, 200, float(centreY + 3));
  // Channels are compared one by one, so a shift in hue can't cancel out as it could in a summed
  // brightness.
  EXPECT_LE(std::abs(ground.r - sky.r) + std::abs(ground.g - sky.g) + std::abs(ground.b - sky.b), 24)
      << "ground " << ground.r << " " << ground.g << " " << ground.b << ", sky " << sky.r << " " << sky.g
      << " " << sky.b;
  Vec3 at = Camera::Main()->WorldToScreenPoint({0, 1.5f, 3});
  EXPECT_TRUE(IsNear(PixelAt(image, at.x, at.y), {0.9f, 0.1f, 0.1f, 1}, 3));
}
