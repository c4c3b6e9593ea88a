// Window tests: one window for the whole program (under the virtual display), a
// fresh runtime per test with the window's renderer, mixer and device services attached, and
// pixel reads of the last drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/gl/gl_render_backend.h"
#include "platform/gl/gl_scene_pass.h"
#include "platform/rendering_system.h"
#include "platform/sdl/window_app.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

// A pixel of a captured frame, 0..255 a channel; y counts from the bottom, as screen points do.
struct Pixel {
  int r = 0, g = 0, b = 0;
};
inline Pixel PixelAt(const CapturedImage& image, float x, float yUp) {
  int px = Clamp(int(x), 0, image.width - 1);
  int py = Clamp(image.height - 1 - int(yUp), 0, image.height - 1);
  const uint8_t* p = &image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4];
  return {p[0], p[1], p[2]};
}
inline bool Near(Pixel p, Color c, int tolerance = 4) {
  auto channel = [&](int v, float want) { return std::abs(v - int(std::lround(want * 255))) <= tolerance; };
  return channel(p.r, c.r) && channel(p.g, c.g) && channel(p.b, c.b);
}
inline ::testing::AssertionResult IsNear(Pixel p, Color c, int tolerance = 4) {
  if (Near(p, c, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not near (" << std::lround(c.r * 255)
         << ", " << std::lround(c.g * 255) << ", " << std::lround(c.b * 255) << ")";
}

class WindowTest : public RuntimeTest {
 protected:
  // The window opens once, for all tests: opening one per test costs more than the tests.
  static WindowApp& Shared() {
    static std::unique_ptr<WindowApp> app = [] {
      // The virtual display has no sound card; SDL's dummy device still runs the mixer.
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      Result<std::unique_ptr<WindowApp>> opened = WindowApp::Open(WindowOptions{});
      if (!opened) {
        ADD_FAILURE() << "no window: " << opened.Error();
        return std::unique_ptr<WindowApp>();
      }
      return std::move(opened).Value();
    }();
    return *app;
  }
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.headless = false;
    o.contentDir = ContentDir();
    return o;
  }
  void SetUp() override {
    RuntimeTest::SetUp();
    Status attached = Shared().Attach(Rt());
    ASSERT_TRUE(attached) << attached.Error();
    Shared().PumpEvents();  // events left over from earlier tests
    App::SetQualityLevel(App::QualityLevelCount() - 1);
  }
  void TearDown() override {
    Shared().Detach();
    RuntimeTest::TearDown();
  }

  WindowApp& Window() { return Shared(); }
  GlRenderBackend& Renderer() { return *Shared().Renderer(); }
  // Handles the device's queued events, runs `count` frames and returns the last one's pixels.
  CapturedImage Draw(int count = 1) {
    for (int i = 0; i < count; ++i) {
      Shared().PumpEvents();
      Frames(1);
    }
    return Renderer().ReadPixels();
  }
  // Where the content comes from; tests with their own files override it.
  virtual std::filesystem::path ContentDir() const { return CONTENT_DIR; }
};
