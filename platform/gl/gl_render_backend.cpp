/*
 * Draws each frame into an offscreen target of the frame's size, which can then be copied to a
 * window or read back as an image. DrawFrame comes first: it makes the target, draws the 3D scene
 * and resolves multisampling; DrawUi adds the widgets on top, and Present copies the result to the
 * surface. The later steps do nothing until a target exists. The scene and UI passes share one
 * resource store and one statistics record. CaptureNow runs the two drawing steps and reads the
 * pixels without presenting.
 */
#include "platform/gl/gl_render_backend.h"

#include <algorithm>
#include <chrono>

#include "platform/app.h"
#include "platform/base/log.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_resources.h"
#include "platform/gl/gl_scene_pass.h"
#include "platform/gl/gl_ui_pass.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

// Without a surface the caller must already have a GL context current, since the calls below need
// one. A pass that fails to initialise returns its status, and the half-built backend is destroyed
// on the way out.
Result<std::unique_ptr<GlRenderBackend>> GlRenderBackend::Create(std::shared_ptr<GlSurface> surface) {
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  b->surface_ = std::move(surface);
  if (b->surface_) b->surface_->MakeCurrent();
  auto text = [](GLenum what) {
    const GLubyte* t = glGetString(what);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  b->rendererName_ = text(GL_RENDERER);
  b->versionText_ = text(GL_VERSION);
  b->resources_ = std::make_unique<GlResources>();
  b->scene_ = std::make_unique<GlScenePass>();
  b->ui_ = std::make_unique<GlUiPass>();
  b->current_ = std::make_unique<GlFrameStats>();
  b->last_ = std::make_unique<GlFrameStats>();
  if (Status scene = b->scene_->Init(); !scene) return scene;
  if (Status ui = b->ui_->Init(); !ui) return ui;
  return b;
}

GlRenderBackend::~GlRenderBackend() {
  // Passes and resources first, while the surface (and so the context) still exists.
  if (surface_) surface_->MakeCurrent();
  ui_.reset();
  scene_.reset();
  resources_.reset();
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  ReleaseMultisample();
}

// Also called when nothing was made: GL ignores the name 0 when deleting renderbuffers. Afterwards
// samples_ is 1, which DrawFrame takes as drawing straight into the plain target.
void GlRenderBackend::ReleaseMultisample() {
  if (msFramebuffer_) glDeleteFramebuffers(1, &msFramebuffer_);
  GLuint buffers[] = {msColorBuffer_, msDepthBuffer_};
  glDeleteRenderbuffers(2, buffers);
  msFramebuffer_ = msColorBuffer_ = msDepthBuffer_ = 0;
  samples_ = 1;
}

// Matches the multisampled target to the requested count, limited to what the device offers: 8
// asked with a maximum of 4 gives 4, and 0 gives 1. It takes its size from width_ and height_, so
// EnsureTarget must have run first. False means the target could not be made and samples_ is back
// at 1, so drawing goes on without anti-aliasing.
bool GlRenderBackend::EnsureMultisample(int samples) {
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::clamp(samples, 1, std::max(1, int(most)));
  // Unchanged since the last frame, so the buffers are reused. A change of size is caught here
  // too, because EnsureTarget releases them and resets samples_.
  if (samples == samples_ && (samples == 1 || msFramebuffer_)) return true;
  ReleaseMultisample();
  if (samples == 1) return true;
  glGenFramebuffers(1, &msFramebuffer_);
  glGenRenderbuffers(1, &msColorBuffer_);
  glGenRenderbuffers(1, &msDepthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepthBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    ReleaseMultisample();  // the device does not offer it: draw without
    return false;
  }
  samples_ = samples;
  return true;
}

// The GL names are generated once and kept; a new size only gives the two renderbuffers new
// storage. The stored size is updated after the completeness check has passed.
bool GlRenderBackend::EnsureTarget(int width, int height, std::string& error) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen target of " + std::to_string(width) + "x" + std::to_string(height) +
            " is not complete";
    return false;
  }
  width_ = width;
  height_ = height;
  ReleaseMultisample();  // remade at the new size
  return true;
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  if (surface_) surface_->MakeCurrent();
  *current_ = {};
  std::string error;
  if (!EnsureTarget(std::max(1, frame.screenWidth), std::max(1, frame.screenHeight), error)) {
    Log::Error("Rendering", error);
    return;
  }
  // Anti-aliasing where the quality level asks for it and the device offers it: the 3D pass draws
  // into a multisampled target that is resolved into the frame the widgets go on.
  EnsureMultisample(App::CurrentQuality().antiAliasing);
  // With one sample the scene goes directly into the target the widgets use, and the resolve below
  // is skipped.
  GLuint target = samples_ > 1 ? msFramebuffer_ : framebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // Measures the time the CPU spends issuing the scene's calls, not the time the GPU takes to
  // finish them.
  auto start = std::chrono::steady_clock::now();
  scene_->Draw(frame, target, *resources_, *current_);
  current_->submitMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Resolving samples needs source and destination rectangles of the same size. Only colour is
    // copied, so the scene's multisampled depth does not reach the UI pass.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  current_->samples = samples_;
}

// Binds the single-sampled target and resets the viewport, so the result does not rest on state
// the scene pass left. The statistics are published here, after the widgets, so LastFrameStats
// covers both passes.
void GlRenderBackend::DrawUi(const UiFrame& ui) {
  if (!framebuffer_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  ui_->Draw(ui, *resources_, *current_);
  *last_ = *current_;
}

void GlRenderBackend::Present() {
  if (!framebuffer_) return;
  // Counted even when there is no window to show the frame in.
  ++framesPresented_;
  if (!presentToSurface || !surface_) return;
  int w = 0, h = 0;
  surface_->DrawableSize(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Stretches the frame over the whole drawable: 1280x720 on a 1920x1080 window is scaled by 1.5
  // with linear filtering.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  surface_->Swap();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// Returns an image of size 0x0 when no target has been made, which WritePng reports as nothing
// drawn.
CapturedImage GlRenderBackend::ReadPixels() const {
  CapturedImage image;
  if (!framebuffer_) return image;
  if (surface_) surface_->MakeCurrent();
  image.width = width_;
  image.height = height_;
  image.rgba.resize(size_t(width_) * size_t(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are packed with no padding, which the buffer size and the row arithmetic below count on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The target's alpha holds blending leftovers; a screenshot is opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  // GL reads bottom row first; images here are top row first.
  size_t row = size_t(width_) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in: with a height of 5, rows 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = image.rgba.data() + size_t(y) * row;
    uint8_t* b = image.rgba.data() + size_t(height_ - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  return image;
}

// Either system may be absent, and its step is then skipped. The frame only points at the UI
// system's draw list, so it is used at once and not kept.
CapturedImage GlRenderBackend::CaptureNow(Runtime& runtime) {
  if (auto* rendering = runtime.GetSystem<RenderingSystem>()) DrawFrame(rendering->BuildFrame());
  if (auto* ui = runtime.GetSystem<UiSystem>()) {
    UiFrame frame;
    frame.screenWidth = Screen::Width();
    frame.screenHeight = Screen::Height();
    frame.widgets = ui->Widgets();
    frame.gui = &ui->GuiDraws();
    DrawUi(frame);
  }
  return ReadPixels();
}

const GlFrameStats& GlRenderBackend::LastFrameStats() const { return *last_; }
