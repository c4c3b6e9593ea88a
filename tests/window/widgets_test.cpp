// Widgets on screen: image fills, the disabled and pressed tints of buttons, and the
// immediate-mode pass's textures over everything.
#include "platform/input.h"
#include "tests/window/window_fixture.h"

namespace {
// Draws a red square in the immediate-mode pass: 50 pixels at (20, 20) from the top left.
class GuiSquare : public Behaviour {
 public:
  void OnGui() override {
    static const Texture red{"red", 1, 1, {255, 0, 0, 255}};
    Gui::DrawTexture({20, 20, 50, 50}, &red);
  }
  static void Describe(ClassInfo<GuiSquare>&) {}
};
REGISTER_CLASS(GuiSquare);

// A white widget placed by its bottom-left corner, in canvas units (1:1 on the test screen).
std::string Widget(const char* name, int x, int y, int w, int h, const std::string& components) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(, 0], "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "sizeDelta": [)" +
         std::to_string(w) + ", " + std::to_string(h) + "]}, " + components + "]}";
}
const Color kWhite = Color::White();
const Color kBlack = Color::Black();
}  // namespace

class Widgets : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(Screen::Width(), 1280);
    ASSERT_EQ(Screen::Height(), 720);
    LoadScene(
        R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}, {"type": "GuiSquare"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
        Widget("Horizontal", 100, 100, 200, 100,
               R"({"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5})") +
        "," +
        Widget(
            "FromRight", 100, 300, 200, 100,
            R"({"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.25})") +
        "," +
        Widget(
            "Radial", 400, 100, 200, 200,
            R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.25})") +
        "," +
        Widget("Disabled", 700, 100, 100, 100,
               R"({"type": "Image"}, {"type": "Button", "interactable": false})") +
        "," + Widget("Pressable", 900, 100, 100, 100, R"({"type": "Image"}, {"type": "Button"})") + "]}]}");
  }
};

TEST_F(Widgets, FilledImagesShowTheirShare) {
  CapturedImage image = Draw(1);
  // Horizontal from the left: half of 200 pixels.
  EXPECT_TRUE(IsNear(PixelAt(image, 150, 150), kWhite));
  EXPECT_TRUE(IsNear(PixelAt(image, 250, 150), kBlack));
  // From the right: the last quarter only.
  EXPECT_TRUE(IsNear(PixelAt(image, 280, 350), kWhite));
  EXPECT_TRUE(IsNear(PixelAt(image, 220, 350), kBlack));
  // Radial from the top, clockwise, a quarter turn: the top-right quarter of the square.
  EXPECT_TRUE(IsNear(PixelAt(image, 550, 250), kWhite));
  for (Vec2 p : {Vec2{450, 250}, Vec2{450, 150}, Vec2{550, 150}})
    EXPECT_TRUE(IsNear(PixelAt(image, p.x, p.y), kBlack)) << p.x << "," << p.y;

  // A changed amount shows at the next frame.
  Find("Canvas/Horizontal")->GetComponent<Image>()->SetFillAmount(1);
  image = Draw(1);
  EXPECT_TRUE(IsNear(PixelAt(image, 250, 150), kWhite));
}

TEST_F(Widgets, ButtonsShowDisabledAndPressedTints) {
  CapturedImage image = Draw(1);
  // Not interactable: 0.78 grey at half opacity over black.
  EXPECT_TRUE(IsNear(PixelAt(image, 750, 150), {0.39f, 0.39f, 0.39f, 1}, 6));
  EXPECT_TRUE(IsNear(PixelAt(image, 950, 150), kWhite));
  // Held down under the mouse: 0.78 grey; let go: white again.
  SimulatedInput::MouseMove({950, 150});
  SimulatedInput::MouseButton(0, true);
  image = Draw(1);
  EXPECT_TRUE(IsNear(PixelAt(image, 950, 150), {0.78f, 0.78f, 0.78f, 1}, 6));
  SimulatedInput::MouseButton(0, false);
  image = Draw(1);
  EXPECT_TRUE(IsNear(PixelAt(image, 950, 150), kWhite));
}

TEST_F(Widgets, ImmediateModeTexturesDrawOnTop) {
  CapturedImage image = Draw(1);
  // 20..70 pixels from the top-left corner.
  EXPECT_TRUE(IsNear(PixelAt(image, 45, 720 - 45), {1, 0, 0, 1}));
  EXPECT_TRUE(IsNear(PixelAt(image, 90, 720 - 45), kBlack));
}
