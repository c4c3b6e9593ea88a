// The build's GL path: the ES build runs on an OpenGL ES 3 context and the desktop build on a core
// 3.3+ one (the widget tests then cover the GUI backend on it).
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
