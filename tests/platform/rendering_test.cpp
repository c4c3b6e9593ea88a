// Rendering objects: camera projection both ways, built-in and OBJ meshes, PNG and material files,
// the sky from scene settings, particle bursts, and the frames a backend receives.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio.h"
#include "platform/rendering_system.h"
#include "platform/ui.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Drives the rendering side of the runtime by loading small JSON scenes, stepping frames and
// reading back what components, loaders and a backend report. The Rendering fixture starts from a
// working scene, so its tests check numbers that can be derived by hand: projected points,
// triangle counts, particle totals at 60 frames a second. RecordingRenderer stands where a window
// would and keeps counts of what it is handed. BadContent instead points the runtime at a
// temporary folder that it fills with malformed files before the base set-up runs; its tests then
// compare the returned asset and the captured log lines.
class Rendering : public RuntimeTest {
 protected:
  // Goes through scene data rather than creating the component in code, so the position, angles
  // and field of view pass through the JSON reader first. std::to_string writes six decimals,
  // which is ample for the values used here. The pointer belongs to the loaded scene and must not
  // be kept past the next LoadScene.
  Camera* CameraAt(Vec3 position, Vec3 euler, float fov) {
    LoadScene(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [)" +
              std::to_string(position.x) + "," + std::to_string(position.y) + "," +
              std::to_string(position.z) + R"(], "rotation": [)" + std::to_string(euler.x) + "," +
              std::to_string(euler.y) + "," + std::to_string(euler.z) +
              R"(], "components": [{"type": "Camera", "fieldOfView": )" + std::to_string(fov) + "}]}]}");
    return Get<Camera>("Eye");
  }
};

// Compares each axis with an absolute tolerance, so the same eps means a thousandth of a pixel for
// screen points and a millimetre for world points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Rendering, WorldToScreenCountsYFromTheBottomAndInvertsThroughRays) {
  Camera* cam = CameraAt({0, 0, 0}, {0, 0, 0}, 90);
  ASSERT_EQ(Camera::Main(), cam);
  // fov 90: at 10 m the view is 20 m tall and 20 * 16/9 m wide.
  struct Case {
    Vec3 world, screen;
  };
  // The screen is 1280 by 720, with its centre at (640, 360). Half the view height equals the
  // depth at this angle, so y = 5 at depth 10 gives 360 + 360 * 5 / 10 = 540. Half the width is
  // depth * 16/9: x = 10 gives 10 / 17.78 = 0.5625 of 640, and x = -3 at depth 4 gives 3 / 7.11 =
  // 0.421875 to the left.
  for (Case c : {Case{{0, 0, 10}, {640, 360, 10}}, Case{{0, 5, 10}, {640, 540, 10}},
                 Case{{0, -10, 10}, {640, 0, 10}}, Case{{10, 0, 10}, {640 + 640 * 0.5625f, 360, 10}},
                 Case{{-3, 2, 4}, {640 - 640 * 0.421875f, 540, 4}}}) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    ExpectNear(s, c.screen);
    // The z of a screen point is its depth in metres, not a 0 to 1 buffer value; the way back
    // needs it to pick one point on the ray.
    ExpectNear(cam->ScreenToWorldPoint(s), c.world);
    Ray ray = cam->ScreenPointToRay(Vec2{s.x, s.y});
    // Direction and normalized position agree only because this camera sits at the world origin.
    ExpectNear(ray.direction, c.world.Normalized());
  }
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";

  // Turned to look along +x from above: a point straight ahead lands in the centre.
  cam->GetTransform().SetPosition({0, 10, 0});
  // LookAt must follow SetPosition, since the direction is taken from where the camera stands at
  // the call.
  cam->GetTransform().LookAt({10, 0, 0});
  // The target is 10 m across and 10 m down, and it lies on the view axis, so its depth equals its
  // full distance, the root of 200.
  ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {640, 360, std::sqrt(200.0f)});
  Ray centre = cam->ScreenPointToRay(Vec2{640, 360});
  // A screen ray starts 0.3 m in front of the camera along the view, not at the camera itself. The
  // next check therefore travels that much less to reach the target.
  ExpectNear(centre.origin, Vec3{0, 10, 0} + Vec3{1, -1, 0}.Normalized() * 0.3f);
  ExpectNear(centre.GetPoint(std::sqrt(200.0f) - 0.3f), {10, 0, 0});
}

TEST_F(Rendering, BuiltInMeshesAreClosedOutwardFacingTriangleLists) {
  for (const char* name : {"cube", "sphere", "capsule", "cylinder", "plane", "quad"}) {
    SCOPED_TRACE(name);
    const MeshData* m = LoadMesh(name);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    ASSERT_FALSE(m->indices.empty());
    // The outward test needs a point behind every face. The origin serves the solid shapes, but
    // the two flat ones pass through it, so theirs is moved off the surface: below the plane,
    // which must face +y, and on the +z side of the quad, which must face -z.
    Vec3 centre = std::string(name) == "plane"  ? Vec3{0, -1, 0}
                  : std::string(name) == "quad" ? Vec3{0, 0, 1}
                                                : Vec3{};
    int inward = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      ASSERT_LT(m->indices[i + 2], m->positions.size());
      Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
           c = m->positions[m->indices[i + 2]];
      Vec3 n = Cross(b - a, c - a);
      // The cross product's length is twice the triangle's area; with almost no area its direction
      // is mere rounding noise and says nothing about winding.
      if (n.LengthSquared() < 1e-12f) continue;  // the poles' slivers
      // Adds one when the face normal points back towards the reference point. Counting rather
      // than failing at once gives a single result per mesh.
      inward += Dot(n, (a + b + c) / 3 - centre) < 0;
      // The winding gives one normal and the stored vertex normal another. Only their signs are
      // compared, because smooth shapes have vertex normals that lean away from the flat face.
      EXPECT_GT(Dot(n, m->normals[m->indices[i]]), 0) << "winding and normal disagree at triangle " << i / 3;
    }
    EXPECT_EQ(inward, 0);
  }
  // Equal pointers, not just equal contents: both forms of the name lead to the same mesh object.
  EXPECT_EQ(LoadMesh("cube"), LoadMesh(MeshAsset{"cube"})) << "cached";
}

TEST_F(Rendering, ObjFilesAreParsedAndBadOnesRejectedWithTheLine) {
  const MeshData* ramp = LoadMesh("ramp");
  ASSERT_NE(ramp, nullptr);
  // Faces with more than three corners are split: three quads give two triangles each and two
  // triangles stay as they are, so 8 triangles or 24 indices.
  EXPECT_EQ(ramp->indices.size(), 3u * (2 + 2 + 2 + 1 + 1));
  std::string error;
  // Negative indices count back from the latest vertex, so -4 is the first of four here. The
  // double slash leaves out the texture coordinate and gives only a normal. The quad is split as a
  // fan around its first corner: 0 1 2, then 0 2 3.
  auto fan = ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -1\nf -4//1 -3//1 -2//1 -1//1\n", error);
  ASSERT_TRUE(fan.has_value()) << error;
  EXPECT_EQ(fan->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  struct Case {
    const char* text;
    const char* error;
  };
  // Line numbers in the messages count from 1. Valid syntax is not enough: a file without faces, a
  // position index above the vertices read so far, a texture index with no entry and a nan
  // coordinate are refused too.
  for (Case c : {Case{"v 0 0 zero\n", "line 1: expected three numbers"},
                 Case{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: face vertex \"3\""},
                 Case{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4: a face needs"},
                 Case{"# only a comment\nv 0 0 0\n", "no faces"},
                 Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/9 2 3\n", "refers to no defined vertex"},
                 Case{"v nan 0 0\n", "line 1"}}) {
    EXPECT_FALSE(ParseObj(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(LoadMesh("missing_mesh"), nullptr);
  EXPECT_TRUE(Log::CapturedContains("mesh \"missing_mesh\" cannot be loaded"));
}

TEST_F(Rendering, RenderersTakeBuiltInAndFileMeshesAndMaterialsFromData) {
  LoadScene(R"({"settings": {"sky": "material:sky2"}, "objects": [
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "mesh:cube", "materials": ["material:skin1"]}]},
    {"name": "Ramp", "components": [{"type": "MeshRenderer", "mesh": "mesh:ramp"}]},
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "mesh:capsule", "materials": ["material:skin2"]}]}]})");
  // Only the box names skin1, so the values read below come from that material's file and not from
  // a default.
  auto* box = Get<MeshRenderer>("Box");
  EXPECT_TRUE(box->IsVisible());
  const Material* skin = box->GetMaterial();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->texture.name, "white");
  EXPECT_FLOAT_EQ(skin->color.r, 0.9f);
  EXPECT_EQ(RenderSettings::Skybox().name, "sky2");
  Get<SkinnedMeshRenderer>("Body")->SetMaterialByName("material:skin3");
  EXPECT_EQ(Get<SkinnedMeshRenderer>("Body")->materials[0].name, "skin3");
  Get<SkinnedMeshRenderer>("Body")->SetMaterialByName("nothing_like_it");
  EXPECT_EQ(Get<SkinnedMeshRenderer>("Body")->materials[0].name, "skin3") << "a bad name keeps the material";
  box->SetEnabled(false);
  // Three renderers were loaded and the disabled box is left out of the frame, which leaves the
  // ramp and the body.
  EXPECT_EQ(Rt().GetSystem<RenderingSystem>()->BuildFrame().renderers.size(), 2u);

  // A missing mesh named in scene data fails the whole load, whereas calling LoadMesh directly
  // just returns null and logs. The message names the file that was looked for.
  std::string error = LoadScene(
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "mesh": "mesh:teapot"}]}]})",
      true);
  EXPECT_NE(error.find("meshes/teapot.obj"), std::string::npos) << error;
}

TEST_F(Rendering, ParticleEffectsBurstEmitAndStop) {
  LoadScene(R"({"objects": [{"name": "Sparks", "components": [
    {"type": "ParticleEffect", "burstCount": 20, "emissionRate": 30, "duration": 1, "lifetime": 0.5}]}]})");
  auto* fx = Get<ParticleEffect>("Sparks");
  EXPECT_TRUE(fx->IsPlaying());
  // The burst is there as soon as the scene has loaded, before a frame has run.
  EXPECT_EQ(fx->ParticleCount(), 20);
  Frames(30);  // half a second: the burst is dying, about 15 emitted
  // 20 from the burst plus 30 a second for half a second is 35. The tolerance of one covers a
  // particle falling on either side of the last frame.
  EXPECT_NEAR(fx->TotalEmitted(), 35, 1);
  // 61 frames in total, just over the one-second duration. Emission has ended, but particles born
  // near the end still have most of their half second left, so the effect is alive without
  // playing.
  Frames(31);
  EXPECT_FALSE(fx->IsPlaying()) << "not looping: it stops after its duration";
  EXPECT_TRUE(fx->IsAlive());
  // 101 frames are about 1.68 s, past the 1.5 s at which the last particle can still live.
  Frames(40);
  EXPECT_FALSE(fx->IsAlive());
  fx->Emit(500);
  // Lowering the cap does not remove particles that already exist; it only makes the next Emit add
  // nothing.
  fx->maxParticles = 100;
  fx->Emit(1);
  EXPECT_EQ(fx->ParticleCount(), 500) << "over the cap: nothing more";
}

// Only effects with something to do are simulated each frame; one that went quiet must come back
// however it is started again, and one removed while awake must leave the walk.
TEST_F(Rendering, QuietParticleEffectsWakeWhenStartedAgain) {
  LoadScene(R"({"objects": [
    {"name": "Sparks", "components": [{"type": "ParticleEffect", "playOnStart": false, "burstCount": 5, "lifetime": 0.1}]},
    {"name": "Smoke", "components": [{"type": "ParticleEffect", "playOnStart": false, "burstCount": 5, "lifetime": 0.1}]}]})");
  auto* sparks = Get<ParticleEffect>("Sparks");
  auto* smoke = Get<ParticleEffect>("Smoke");
  sparks->Play();
  // 90 frames are 1.5 s, far beyond the 0.1 s lifetime, so the effect has run empty before it is
  // started again.
  Frames(90);
  EXPECT_FALSE(sparks->IsAlive());
  sparks->Play();  // played again after going quiet
  EXPECT_EQ(sparks->ParticleCount(), 5);
  Frames(90);
  EXPECT_FALSE(sparks->IsAlive()) << "simulated again: its particles aged and died";
  sparks->Emit(3);  // particles given without a play
  // Ten frames are about 0.17 s, enough for a 0.1 s particle to die, but only if Emit alone put
  // the effect back among the simulated ones.
  Frames(10);
  EXPECT_EQ(sparks->ParticleCount(), 0);
  // Given particles while disabled: it takes them up once enabled again.
  smoke->SetEnabled(false);
  // The particles are accepted while disabled but do not age: ten frames outlast their lifetime
  // and all four remain.
  smoke->Emit(4);
  Frames(10);
  EXPECT_EQ(smoke->ParticleCount(), 4) << "a disabled effect is not simulated";
  smoke->SetEnabled(true);
  Frames(10);
  EXPECT_EQ(smoke->ParticleCount(), 0);
  // Destroyed while awake: the next frames run without it.
  sparks->Play();
  Destroy(Find("Sparks"));
  Frames(3);
  EXPECT_EQ(Find("Sparks"), nullptr);
}

// Records what a window backend would be handed.
struct RecordingRenderer : RenderBackend {
  // These two add up over the frames, while the sizes below are overwritten and describe the
  // latest frame only.
  int frames = 0, presents = 0;
  size_t renderers = 0, widgets = 0, gui = 0;
  void DrawFrame(const RenderFrame& f) override {
    ++frames;
    renderers = f.renderers.size();
  }
  // Copies sizes alone, so nothing of the frame is referred to after the call returns.
  void DrawUi(const UiFrame& ui) override {
    widgets = ui.widgets.size();
    gui = ui.gui->size();
  }
  void Present() override { ++presents; }
};

TEST_F(Rendering, ABackendGetsTheSceneThenTheWidgetsEachFrame) {
  auto backend = std::make_unique<RecordingRenderer>();
  // Ownership moves to the rendering system on the next line; this plain pointer is how the test
  // still reads the counts, and it holds only as long as the system keeps that backend.
  RecordingRenderer* r = backend.get();
  Rt().GetSystem<RenderingSystem>()->SetBackend(std::move(backend));
  LoadScene(R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "mesh:cube"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"name": "I", "components": [{"type": "Image"}, {"type": "Text"}]}]}]})");
  Frames(3);
  // Exactly three, although the backend was set before the scene was loaded: loading alone draws
  // nothing.
  EXPECT_EQ(r->frames, 3);
  EXPECT_EQ(r->presents, 3);
  EXPECT_EQ(r->renderers, 1u);
  // The Image and the Text count as widgets; the Canvas that holds them does not.
  EXPECT_EQ(r->widgets, 2u);
}

// Malformed files in a content folder of the test's own.
class BadContent : public RuntimeTest {
 protected:
  // Keeps the base options and replaces just the content folder, so the loaders look in the
  // temporary one.
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = content.path;
    return o;
  }
  void SetUp() override {
    for (const char* dir : {"sprites", "meshes", "materials", "sounds", "scenes"})
      std::filesystem::create_directories(content.path / dir);
    Write("sprites/garbage.png", "this is no image");
    // The length is passed because the literal holds zero bytes, where a plain C string would end.
    // At 24 it also leaves off the last two bytes, so the file starts like a PNG and stops inside
    // its header.
    Write("sprites/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06", 24));
    Write("meshes/broken.obj", "v 1 2\n");
    Write("materials/odd.json", R"({"colour": "purple"})");
    Write("materials/deep.json", std::string(100'000, '[') + std::string(100'000, ']'));
    // Well-formed JSON with a known field; it fails only when the texture it names is looked up.
    Write("materials/missing_texture.json", R"({"texture": "sprite:nowhere"})");
    Write("sounds/noise.wav", "RIFF....WAVEjunk");
    RuntimeTest::SetUp();
  }
  // Binary mode keeps the bytes as given on every platform. The stream is a temporary, closed at
  // the end of the statement, so the file is complete before anything loads it. The subfolder must
  // already exist.
  void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(content.path / file, std::ios::binary) << bytes;
  }
  TempFolder content;
};

TEST_F(BadContent, EachBadFileGivesOneClearErrorAndNoAsset) {
  struct Case {
    // True means a real asset came back. The failure value differs by kind: a texture falls back
    // to the shared placeholder, the others to null.
    std::function<bool()> loads;
    const char* message;
  };
  std::vector<Case> cases = {
      {[] { return LoadTexture("garbage") != PlaceholderTexture(); },
       "sprite \"garbage\" cannot be loaded: sprites/garbage.png: not a PNG"},
      {[] { return LoadTexture("cut") != PlaceholderTexture(); }, "sprites/cut.png: malformed PNG"},
      {[] { return LoadMesh("broken") != nullptr; }, "meshes/broken.obj: line 1: expected three numbers"},
      {[] { return LoadMaterial("odd") != nullptr; }, "materials/odd.json: \"colour\""},
      {[] { return LoadMaterial("deep") != nullptr; }, "materials/deep.json: nested deeper than 256 levels"},
      {[] { return LoadMaterial("missing_texture") != nullptr; }, "no such asset \"sprite:nowhere\""},
      {[] { return LoadAudioClip("noise") != nullptr; }, "sounds/noise.wav: "},
  };
  for (const Case& c : cases) {
    Log::ClearCaptured();
    EXPECT_FALSE(c.loads()) << c.message;
    // The second attempt must fail as well but stay silent: the check below allows one log line
    // for both calls, so a broken asset used every frame does not flood the log.
    EXPECT_FALSE(c.loads());
    ASSERT_EQ(Log::Captured().size(), 1u) << c.message;
    EXPECT_NE(Log::Captured()[0].text.find(c.message), std::string::npos) << Log::Captured()[0].text;
  }
}

TEST_F(BadContent, EachBadMaterialFieldIsNamedAndTheMaterialRefused) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"glow": 5})", "\"glow\": expected a number from 0 to 4"},
      {R"({"tile": -1})", "\"tile\": expected metres"},
      {R"({"emission": "bright"})", "\"emission\""},
      {R"({"emissionMask": "sprite:nowhere"})", "no such asset \"sprite:nowhere\""},
      {R"({"unlit": "yes"})", "\"unlit\""},
      {R"({"shininess": 3})", "unknown field"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs a name of its own. A failed load is logged once per name, so a reused one
    // would give no new line to check.
    std::string name = "bad" + std::to_string(n++);
    Write("materials/" + name + ".json", c.json);
    Log::ClearCaptured();
    EXPECT_EQ(LoadMaterial(name), nullptr) << c.json << " loaded";
    ASSERT_EQ(Log::Captured().size(), 1u) << c.json;
    EXPECT_NE(Log::Captured()[0].text.find(c.message), std::string::npos) << Log::Captured()[0].text;
  }
}
}  // namespace
