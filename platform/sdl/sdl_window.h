// The SDL window and its GL context: OpenGL 3.3 core (ES 3.0 in a PLATFORM_GLES build), vsync,
// resizable, high-DPI aware (the drawable may hold more pixels than the window has points).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl/gl_render_backend.h"

struct WindowOptions {
  std::string title = "City Brawl";
  int width = 1280;  // points, 16..16384
  int height = 720;  // points, 16..16384
  bool vsync = true;
  bool hidden = false;  // no window on screen (screenshots from the console, benchmarks)
};

class SdlWindow : public GlSurface {
 public:
  // Starts SDL's video, opens the window and makes its context current. Fails (with SDL's
  // reason) when there is no display or no suitable GL.
  static Result<std::shared_ptr<SdlWindow>> Open(const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void DrawableSize(int& width, int& height) const override;  // pixels
  void Swap() override;
  void MakeCurrent() override;
  void WindowSize(int& width, int& height) const;  // points (what mouse events count in)
  void SetFullScreen(bool on);
  // Asks for a window of `width` x `height` points (16..16384); the new size arrives as a
  // resize event, as when the user drags the window's border.
  void SetSize(int width, int height);
  uint32_t Id() const;  // SDL's window id, for matching events
  void* Handle() const { return window_; }

 private:
  SdlWindow() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
};
