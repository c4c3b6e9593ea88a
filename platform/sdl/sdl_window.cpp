/*
 * Opens the window with its GL context and wraps the SDL calls made on them later. Open refuses
 * early when a visible window has no display to appear on, then sets the GL attributes, creates
 * the window, creates the context and makes it current. The object is built just after video
 * starts, so its destructor undoes whatever had been reached when a later step fails.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/log.h"

Result<std::shared_ptr<SdlWindow>> SdlWindow::Open(const WindowOptions& options) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Probing for a display that is plainly absent only fills the terminal with the drivers' noise.
  if (!options.hidden && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    return Status::Fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Status::Fail(SDL_GetError());
  // Without a display SDL falls back to drawing offscreen. That serves a hidden window (a
  // screenshot) but not one that someone should see, unless the driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool displayless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (displayless && !options.hidden && !std::getenv("SDL_VIDEODRIVER")) {
    // The reason is put together before video shuts down, while the driver's name is certainly
    // still available.
    std::string why = std::string("only SDL's ") + driver + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Status::Fail(why);
  }
#ifdef PLATFORM_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // Like the profile and version above, these must be set before SDL_CreateWindow, since they
  // decide the pixel format the window is made with.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::shared_ptr<SdlWindow> w(new SdlWindow());
  w->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::clamp(options.width, 16, 16384), std::clamp(options.height, 16, 16384), flags);
  if (!w->window_) return Status::Fail(SDL_GetError());  // the destructor closes the video subsystem
  w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
  // Returning here drops the last reference, which destroys the window and closes video.
  if (!w->context_) return Status::Fail(std::string("no OpenGL context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  // glGetString needs a current context, so this comes after SDL_GL_MakeCurrent.
  Log::Info("Window", std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                          " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// Undoes Open in reverse: the context is released and deleted, then its window destroyed, then
// video closed. The checks cover an Open that stopped half-way.
SdlWindow::~SdlWindow() {
  if (context_) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}
void SdlWindow::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width, &height);
}
// Skips the switch when this context is already current on the calling thread.
void SdlWindow::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
}
void SdlWindow::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }
// The desktop variant keeps the screen's current resolution and stretches the window over it; 0
// goes back to a normal window.
void SdlWindow::SetFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Window", std::string("full screen switch failed: ") + SDL_GetError());
}
// Out-of-range sizes are clamped as in Open, so a width of 5 asks for 16.
void SdlWindow::SetSize(int width, int height) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(window_), std::clamp(width, 16, 16384),
                    std::clamp(height, 16, 16384));
}
uint32_t SdlWindow::Id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window_)); }
