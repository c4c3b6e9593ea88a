// The GL render backend: draws each frame into an offscreen target of the screen's size (the 3D
// pass, then the widgets), copies it to the window on Present, and reads it back for screenshots.
// Its GL objects live in the context of the surface it presents to, which it makes current
// whenever it draws or reads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/rendering_system.h"

struct GlFrameStats;
class GlResources;
class GlScenePass;
class GlUiPass;

// Where finished frames go: the window's default framebuffer.
class GlSurface {
 public:
  virtual ~GlSurface() = default;
  virtual void DrawableSize(int& width, int& height) const = 0;  // pixels
  virtual void Swap() = 0;
  // Makes the surface's GL context the current one (another window may have taken it).
  virtual void MakeCurrent() = 0;
};

// An RGBA image read back from the renderer, top row first.
struct CapturedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

class GlRenderBackend : public RenderBackend {
 public:
  // Builds the renderer on the current context; fails when a shader or target cannot be made.
  // `surface` receives the frames (shared: a capture-only window is owned here).
  static Result<std::unique_ptr<GlRenderBackend>> Create(std::shared_ptr<GlSurface> surface);
  ~GlRenderBackend() override;

  void DrawFrame(const RenderFrame& frame) override;
  void DrawUi(const UiFrame& ui) override;
  void Present() override;

  // The last finished frame (after Present, or after DrawUi of the frame being made).
  CapturedImage ReadPixels() const;
  // Draws the runtime's current state now (3D view and widgets, no time passes) and reads it.
  CapturedImage CaptureNow(Runtime& runtime);
  // Counts of the last finished frame.
  const GlFrameStats& LastFrameStats() const;
  uint64_t FramesPresented() const { return framesPresented_; }
  // What the context reports: GL_RENDERER (the device's name for its GPU) and GL_VERSION.
  const std::string& RendererName() const { return rendererName_; }
  const std::string& VersionText() const { return versionText_; }
  // Skip the copy to the window (benchmarks and tests that only read pixels back).
  bool presentToSurface = true;

 private:
  GlRenderBackend() = default;
  bool EnsureTarget(int width, int height, std::string& error);
  // The multisampled twin of the target for `samples` (clamped to what the device offers); 1 or a
  // refusal leaves none. False when the device refused.
  bool EnsureMultisample(int samples);
  void ReleaseMultisample();

  std::shared_ptr<GlSurface> surface_;  // first: outlives the GL objects below
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<GlScenePass> scene_;
  std::unique_ptr<GlUiPass> ui_;
  std::unique_ptr<GlFrameStats> current_, last_;
  unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  unsigned msFramebuffer_ = 0, msColorBuffer_ = 0, msDepthBuffer_ = 0;
  int samples_ = 1;
  int width_ = 0, height_ = 0;
  uint64_t framesPresented_ = 0;
  std::string rendererName_, versionText_;
};

// Writes `image` as a PNG file at `path` (a path the user chose); fails with the reason.
Status WritePng(const CapturedImage& image, const std::string& path);
