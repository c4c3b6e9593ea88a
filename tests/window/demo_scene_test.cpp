// The demo scene drawn for real: sky, a lit box where the camera puts it, a panel with its title;
// the same picture through the console's screenshot, with the window's renderer and without one.
#include <fstream>
#include <set>
#include <thread>

#include "app/console.h"
#include "tests/window/window_fixture.h"

namespace {
const Color kPanel = {0.1f, 0.12f, 0.25f, 1};

std::optional<Texture> ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto texture = DecodePng(bytes, "shot", error);
  EXPECT_TRUE(texture) << error;
  return texture;
}
CapturedImage FromTexture(const Texture& t) { return {t.width, t.height, t.rgba}; }

// What the demo must show, checked on any picture of it.
void ExpectDemo(Runtime& rt, const CapturedImage& image) {
  ASSERT_EQ(image.width, Screen::Width());
  ASSERT_EQ(image.height, Screen::Height());
  // Not blank: many colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < image.rgba.size(); i += 4 * 97)
    colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  EXPECT_GT(colours.size(), 50u);

  // The box where the camera projects it: lit orange, not ground or sky.
  Vec3 box = Camera::Main()->WorldToScreenPoint(rt.Find("Box")->GetTransform().Position());
  Pixel p = PixelAt(image, box.x, box.y);
  EXPECT_GT(p.r, 120);
  EXPECT_GT(p.r, p.g + 60);
  EXPECT_GT(p.r, p.b + 60);

  // The sky above the panel's right, blue over the horizon.
  Pixel sky = PixelAt(image, float(image.width) - 20, float(image.height) - 20);
  EXPECT_GT(sky.b, sky.r + 40);

  // The panel: its colour near its corner, and the title's glyphs inside it.
  ScreenRect panel = rt.Find("Canvas/Panel")->GetComponent<Image>()->Rect();
  EXPECT_TRUE(IsNear(PixelAt(image, panel.x + 5, panel.y + 5), kPanel));
  EXPECT_TRUE(IsNear(PixelAt(image, panel.x + panel.width - 5, panel.y + panel.height - 5), kPanel));
  ScreenRect title = rt.Find("Canvas/Panel/Title")->GetComponent<Text>()->Rect();
  int glyphPixels = 0;
  for (float y = title.y; y < title.y + title.height; y += 2)
    for (float x = title.x; x < title.x + title.width; x += 2) {
      Pixel t = PixelAt(image, x, y);
      glyphPixels += t.r > 200 && t.g > 180 && t.b < 120;  // the title's yellow
    }
  EXPECT_GT(glyphPixels, 100);
  // Outside the panel, no title yellow.
  Pixel beside = PixelAt(image, panel.x + panel.width + 30, panel.y + panel.height / 2);
  EXPECT_FALSE(beside.r > 200 && beside.g > 180 && beside.b < 120);
}
}  // namespace

class DemoScene : public WindowTest {};

TEST_F(DemoScene, ShowsTheLitBoxTheSkyAndThePanel) {
  ASSERT_EQ(Rt().LoadSceneNow("WindowDemo").Error(), "");
  CapturedImage image = Draw(3);
  ExpectDemo(Rt(), image);
}

TEST_F(DemoScene, ConsoleScreenshotWritesTheCurrentFrame) {
  ASSERT_EQ(Rt().LoadSceneNow("WindowDemo").Error(), "");
  Draw(2);
  uint64_t frame = Rt().Time().frameCount;
  Console console(Rt());
  std::filesystem::path file = dataDir / "shot.png";
  EXPECT_EQ(console.Execute("screenshot " + file.string()),
            R"({"ok":true,"value":")" + file.string() + "\"}");
  EXPECT_EQ(Rt().Time().frameCount, frame);  // drawn now, no time passed
  auto png = ReadPng(file);
  ASSERT_TRUE(png);
  ExpectDemo(Rt(), FromTexture(*png));

  std::string bad = console.Execute("screenshot " + (dataDir / "no-such-folder" / "shot.png").string());
  EXPECT_NE(bad.find(R"("ok":false)"), std::string::npos) << bad;
  EXPECT_NE(bad.find("cannot write"), std::string::npos) << bad;
  EXPECT_NE(console.Execute("screenshot").find("usage: screenshot FILE"), std::string::npos);
}

TEST_F(DemoScene, RunWritesTheLastOfItsFramesAsPng) {
  ASSERT_EQ(Rt().LoadSceneNow("WindowDemo").Error(), "");
  std::filesystem::path file = dataDir / "run.png";
  EXPECT_EQ(Window().Run({.frames = 4, .screenshotFile = file.string(), .fixedFrameTime = true}), 0);
  EXPECT_EQ(Rt().Time().frameCount, 4u);
  auto png = ReadPng(file);
  ASSERT_TRUE(png);
  ExpectDemo(Rt(), FromTexture(*png));
  // A file that cannot be written fails the run.
  EXPECT_EQ(
      Window().Run(
          {.frames = 1, .screenshotFile = (dataDir / "absent" / "x.png").string(), .fixedFrameTime = true}),
      1);
}

TEST_F(DemoScene, AResizedWindowDrawsAtItsNewSize) {
  ASSERT_EQ(Rt().LoadSceneNow("WindowDemo").Error(), "");
  auto resizeTo = [&](int w, int h) {
    Window().Window().SetSize(w, h);
    for (int i = 0; i < 300 && (Screen::Width() != w || Screen::Height() != h); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Window().PumpEvents();
    }
  };
  resizeTo(800, 600);
  ASSERT_EQ(Screen::Width(), 800);
  ASSERT_EQ(Screen::Height(), 600);
  CapturedImage image = Draw(1);
  ExpectDemo(Rt(), image);  // the panel scaled with the canvas, the box where the new camera aspect puts it
  resizeTo(1280, 720);
  EXPECT_EQ(Screen::Width(), 1280);
}

// The console runs headless; its screenshot borrows a hidden window for the picture.
class HeadlessScreenshot : public RuntimeTest {};

TEST_F(HeadlessScreenshot, DrawsTheSceneWithoutAnInstalledRenderer) {
  ASSERT_EQ(Rt().LoadSceneNow("WindowDemo").Error(), "");
  Frames(2);
  ASSERT_EQ(Rt().GetSystem<RenderingSystem>()->Backend(), nullptr);
  std::filesystem::path file = dataDir / "headless.png";
  Status captured = CaptureScreenshot(Rt(), file.string());
  EXPECT_TRUE(captured) << captured.Error();
  auto png = ReadPng(file);
  ASSERT_TRUE(png);
  ExpectDemo(Rt(), FromTexture(*png));
  EXPECT_EQ(Rt().GetSystem<RenderingSystem>()->Backend(), nullptr);  // nothing left installed
}
