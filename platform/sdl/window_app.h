// The game in a window: the SDL window with the GL renderer, the mixer, device input and the
// device services installed into a runtime, and the frame loop that pauses while the window is
// minimised or the app is in the background. This header names no SDL or GL type, so the app's
// entry point and the console can use it.
#pragma once

#include <memory>
#include <string>

#include "platform/base/result.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_window.h"

class GlRenderBackend;
class MixerAudioBackend;
class SdlDeviceBackend;
class SdlInputBridge;

struct WindowRunOptions {
  int frames = 0;               // > 0: stop after this many frames
  std::string screenshotFile;   // not empty: write the last frame there as PNG (needs frames > 0)
  bool fixedFrameTime = false;  // frames advance the runtime's fixed frame time, not the clock
};

class WindowApp {
 public:
  // Opens the window and the audio device. Fails when there is no display or no GL context; a
  // missing audio device only logs one line (the sound stays silent).
  static Result<std::unique_ptr<WindowApp>> Open(const WindowOptions& options);
  ~WindowApp();

  // Installs the renderer, the mixer and the device services into `runtime` and sets the screen
  // to the drawable size; a window closed in an earlier run counts as open again. Fails when the
  // renderer cannot start.
  Status Attach(Runtime& runtime);
  // Takes them out again (the runtime goes back to drawing nothing, silently).
  void Detach();

  // Handles the pending device events. False once the user closed the window.
  bool PumpEvents();
  // The window is minimised or the app is in the background: frames do not run.
  bool Paused() const { return paused_; }
  // Runs frames until the game quits or the window closes (or `options.frames` are done).
  // Returns the exit code: 0, or 1 when the screenshot could not be written.
  int Run(const WindowRunOptions& options);

  GlRenderBackend* Renderer() const { return renderer_; }
  MixerAudioBackend* Mixer() const { return mixer_; }
  SdlWindow& Window() const { return *window_; }

 private:
  WindowApp() = default;
  void SetPaused(bool paused);

  std::shared_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInputBridge> input_;
  std::unique_ptr<SdlDeviceBackend> device_;
  Runtime* runtime_ = nullptr;
  GlRenderBackend* renderer_ = nullptr;  // owned by the runtime's rendering system
  MixerAudioBackend* mixer_ = nullptr;   // owned by the runtime's audio system
  bool paused_ = false;
  bool closed_ = false;
};

// Draws `runtime`'s current state (no time passes) and writes it as a PNG at `file`. Uses the
// installed GL renderer, or a hidden window made for the moment when the runtime has none.
// Fails with the reason.
Status CaptureScreenshot(Runtime& runtime, const std::string& file);

// Device events as the device would send them, for tests: they join SDL's queue and go through
// the same handling as real ones at the next PumpEvents.
namespace DeviceEvents {
// `key` is an SDL key name ("Escape", "A", "AC Back", "Left").
void Key(const char* key, bool down);
void MouseMove(int x, int y);                                  // window points, y down
void MouseButton(int button, bool down, int x, int y);         // 0 left, 1 right, 2 middle
void Finger(long long fingerId, int phase, float x, float y);  // phase 0 down, 1 move, 2 up; x, y 0..1
enum class WindowChange { Minimised, Restored, Background, Foreground, FocusLost, Resized };
void Window(const SdlWindow& window, WindowChange change, int width = 0, int height = 0);
void Quit();
}  // namespace DeviceEvents
