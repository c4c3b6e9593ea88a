// The build's GL path: the ES build runs on an OpenGL ES 3 context and the desktop build on a core
// 3.3+ one (the widget tests then cover the GUI backend on it); texts read on any background.
#include "tests/window/window_fixture.h"

namespace {
class RendererPath : public WindowTest {};
}  // namespace

TEST_F(RendererPath, TheContextIsTheOneTheBuildTargets) {
  const std::string& version = Renderer().VersionText();
#ifdef PLATFORM_GLES
  EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
#else
  EXPECT_EQ(version.find("OpenGL ES"), std::string::npos) << version;
  EXPECT_GE(version[0], '3') << version;
#endif
  EXPECT_FALSE(Renderer().RendererName().empty());
}

TEST_F(RendererPath, LightTextStaysReadableOnALightBackground) {
  // White text on a white panel (a sunlit wall, a bright sky): its drop shadow still shows it.
  LoadScene(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [1, 1, 1, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "HEALTH", "fontSize": 96, "bold": true, "alignment": "MiddleCenter",
         "color": [1, 1, 1, 1]}]}]}]})");
  CapturedImage image = Draw(2);
  int dark = 0;
  for (int y = 300; y < 420; y += 2)
    for (int x = 400; x < 880; x += 2)
      if (PixelAt(image, float(x), float(y)).r < 160) ++dark;
  EXPECT_GT(dark, 200);
}
