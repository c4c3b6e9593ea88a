// The window loop. Frames run at the clock's pace (vsync paces the swap); while the window is
// minimised or the app is in the background no frame runs, sound holds, and the loop sleeps in
// SDL's event wait until the app comes back.
#include "platform/sdl/window_app.h"

#include <SDL.h>

#include <chrono>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/audio_system.h"
#include "platform/base/log.h"
#include "platform/gl/gl_render_backend.h"
#include "platform/input.h"
#include "platform/input_system.h"
#include "platform/rendering_quality.h"
#include "platform/rendering_system.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_input.h"

// The hints are set before SDL's video starts and the window exists, so that they apply from the
// beginning. Trapping Android's back button makes it arrive as a key event, which
// SdlInputBridge::KeyFor turns into Escape. Missing gamepad support is only logged; a missing
// window fails the call.
Result<std::unique_ptr<WindowApp>> WindowApp::Open(const WindowOptions& options) {
  // A finger is a touch and the mouse is the mouse: neither also reports as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The game's screens are laid out for landscape; phones keep it whichever way they are turned.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  std::unique_ptr<WindowApp> app(new WindowApp());
  Result<std::shared_ptr<SdlWindow>> window = SdlWindow::Open(options);
  if (!window) return Status::Fail(window.Error());
  app->window_ = std::move(window).Value();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning("Input", std::string("no gamepad support: ") + SDL_GetError());
  app->input_ = std::make_unique<SdlInputBridge>(*app->window_);
  return app;
}

// The runtime may be gone already, so Detach runs only if the live runtime is still the one
// attached. The input bridge is destroyed before the controller subsystem stops because it closes
// its gamepads through it.
WindowApp::~WindowApp() {
  if (runtime_ && Runtime::Exists() && &Runtime::Get() == runtime_) Detach();
  if (device_ && Device::Backend() == device_.get()) Device::UseBackend(nullptr);
  input_.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Connects the window to a runtime: renderer first, then sound, then device services. The
// rendering and audio systems take ownership of their backends, while renderer_ and mixer_ are
// plain pointers for later calls. A renderer that cannot start fails the call; a missing audio
// device does not.
Status WindowApp::Attach(Runtime& runtime) {
  RenderingSystem* rendering = runtime.GetSystem<RenderingSystem>();
  if (!rendering) return Status::Fail("the runtime has no rendering system");
  int w = 1, h = 1;
  window_->DrawableSize(w, h);
  runtime_ = &runtime;
  closed_ = false;  // a new run in the same window
  Screen::SetSize(w, h);
  Result<std::unique_ptr<GlRenderBackend>> renderer = GlRenderBackend::Create(window_);
  if (!renderer) return Status::Fail(renderer.Error());
  // The pointer is taken before the move below empties the result.
  renderer_ = renderer.Value().get();
  RenderQuality::ApplyAtStart(renderer_->RendererName(), w, h);
  rendering->SetBackend(std::move(renderer).Value());
  if (AudioSystem* audio = runtime.GetSystem<AudioSystem>()) {
    if (Result<std::unique_ptr<MixerAudioBackend>> mixer = MixerAudioBackend::Open()) {
      mixer_ = mixer.Value().get();
      audio->SetBackend(std::move(mixer).Value());
    } else {
      Log::Warning("Audio", "no audio device (" + mixer.Error() + "); the game plays silently");
    }
  }
  device_ = std::make_unique<SdlDeviceBackend>(*window_);
  Device::UseBackend(device_.get());
  return Status::Ok();
}

// Takes back just the backends that Attach installed, and clears the plain pointers so that
// nothing reaches a backend through them afterwards. A second call does nothing.
void WindowApp::Detach() {
  if (!runtime_) return;
  if (auto* rendering = runtime_->GetSystem<RenderingSystem>(); rendering && renderer_)
    rendering->SetBackend(nullptr);
  if (auto* audio = runtime_->GetSystem<AudioSystem>(); audio && mixer_) audio->SetBackend(nullptr);
  if (device_ && Device::Backend() == device_.get()) Device::UseBackend(nullptr);
  renderer_ = nullptr;
  mixer_ = nullptr;
  runtime_ = nullptr;
}

// One trip to the background can be reported several times, for example as both "will enter" and
// "did enter"; repeats of the current state stop at the first line.
void WindowApp::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  App::SetInBackground(paused);
  if (mixer_) mixer_->SetAppPaused(paused);
  // Keys and fingers held when the app left would otherwise stay down until it returns. The
  // stored settings need no flush here: every write was committed when it was made.
  if (paused && runtime_) SimulatedInput::ReleaseAll();
  Log::Info("Window", paused ? "in the background: paused" : "back in front: running");
}

// Empties SDL's queue and returns false once the window has been closed. closed_ stays set across
// calls until the next Attach. Without a runtime, window events are still followed but input is
// dropped.
bool WindowApp::PumpEvents() {
  SDL_Event e;
  InputSystem* input = runtime_ ? runtime_->GetSystem<InputSystem>() : nullptr;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        closed_ = true;
        if (runtime_) runtime_->RequestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        // Events of other windows, such as a hidden one opened for a screenshot, must not pause or
        // close this one.
        if (e.window.windowID != window_->Id()) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // The key releases go to whichever window has the focus next, so a key held while
            // switching away would otherwise stay down.
            if (runtime_) SimulatedInput::ReleaseAll();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 1, h = 1;
            // The size is read from the window because the event counts in points, while Screen
            // needs pixels.
            window_->DrawableSize(w, h);
            if (runtime_) Screen::SetSize(w, h);
            break;
          }
          case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            if (runtime_) runtime_->RequestQuit();
            break;
          default:
            break;
        }
        break;
      default:
        if (input) input_->Handle(e, *input);
        break;
    }
  }
  return !closed_;
}

// Runs until quit is requested, the window closes or the frame limit is reached, then writes the
// screenshot if one was named. Returns 0 on success, and 1 without a runtime, without a renderer
// or when the picture cannot be written.
int WindowApp::Run(const WindowRunOptions& options) {
  if (!runtime_) return 1;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int done = 0;
  while (!runtime_->QuitRequested()) {
    if (!PumpEvents()) break;
    if (paused_) {
      // With a null event the wait leaves what arrived in the queue for PumpEvents. The 250 ms
      // limit lets the loop check for a quit request even when no event comes.
      SDL_WaitEventTimeout(nullptr, 250);
      last = Clock::now();  // the time away is not a frame's worth of game
      continue;
    }
    auto now = Clock::now();
    // A fixed step ignores the real time and makes runs repeatable in length. Otherwise a frame
    // covers at most 0.25 s, so after a 3 s stall the game moves on by 0.25 s instead of jumping.
    double dt = options.fixedFrameTime
                    ? runtime_->Options().frameTime
                    : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
    last = now;
    runtime_->Frame(dt);
    // With a limit of 3, the loop ends right after the third frame; 0 or less means no limit.
    if (options.frames > 0 && ++done >= options.frames) break;
  }
  if (options.screenshotFile.empty()) return 0;
  if (!renderer_) {
    Log::Error("Window", "no frame was drawn; no screenshot written");
    return 1;
  }
  Status written = WritePng(renderer_->ReadPixels(), options.screenshotFile);
  if (!written) {
    Log::Error("Window", "screenshot: " + written.Error());
    return 1;
  }
  Log::Info("Window",
            "screenshot of frame " + std::to_string(done) + " written to " + options.screenshotFile);
  return 0;
}

// Uses the running GL renderer when there is one. Any other backend, or none, fails the cast and
// leads to the temporary window below.
Status CaptureScreenshot(Runtime& runtime, const std::string& file) {
  if (file.empty()) return Status::Fail("no file name given");
  RenderingSystem* rendering = runtime.GetSystem<RenderingSystem>();
  if (!rendering) return Status::Fail("the runtime has no rendering system");
  if (auto* gl = dynamic_cast<GlRenderBackend*>(rendering->Backend()))
    return WritePng(gl->CaptureNow(runtime), file);
  // Headless: a hidden window lends its GL context for this one picture.
  WindowOptions options;
  options.hidden = true;
  options.width = Screen::Width();
  options.height = Screen::Height();
  Result<std::shared_ptr<SdlWindow>> window = SdlWindow::Open(options);
  if (!window) return Status::Fail("no display to draw a screenshot on: " + window.Error());
  // The window is declared before the renderer, so it is destroyed after it and the context
  // outlives the GL objects.
  Result<std::unique_ptr<GlRenderBackend>> renderer = GlRenderBackend::Create(window.Value());
  if (!renderer) return Status::Fail("the renderer could not start: " + renderer.Error());
  // The picture is read back from the renderer, so nothing needs to be shown in the hidden window.
  renderer.Value()->presentToSurface = false;
  return WritePng(renderer.Value()->CaptureNow(runtime), file);
}

namespace DeviceEvents {
// This and the functions below push made-up events into SDL's queue, so they take the same path
// through PumpEvents as real ones and have no effect until it next runs. SDL copies the event, so
// a local variable will do. An unknown key name gives SDL's unknown key, which the input bridge
// ignores.
void Key(const char* key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDL_GetKeyFromName(key);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}
// Coordinates are window points with y down. The zeroed `which` differs from SDL_TOUCH_MOUSEID, so
// the bridge accepts this as a real mouse.
void MouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}
// Buttons count as the engine's do: 0 left, 1 right, anything else middle. The bridge maps them
// back to the same numbers.
void MouseButton(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = Uint8(button == 0 ? SDL_BUTTON_LEFT : button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}
// Phase 0 is down, 1 is a move and anything else is a lift; x and y run from 0 to 1 across the
// window, y down. A finger must go down first, or its moves are ignored.
void Finger(long long fingerId, int phase, float x, float y) {
  SDL_Event e{};
  e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
  // Any id other than SDL_MOUSE_TOUCHID works; with that one the bridge would drop the event as a
  // mouse copy.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}
// Background and foreground concern the whole app and carry no window id. The other changes need
// the id, because PumpEvents skips window events that do not match its own window.
void Window(const SdlWindow& window, WindowChange change, int width, int height) {
  SDL_Event e{};
  if (change == WindowChange::Background || change == WindowChange::Foreground) {
    e.type = change == WindowChange::Background ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    return;
  }
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window.Id();
  e.window.event = Uint8(change == WindowChange::Minimised   ? SDL_WINDOWEVENT_MINIMIZED
                         : change == WindowChange::Restored  ? SDL_WINDOWEVENT_RESTORED
                         : change == WindowChange::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                             : SDL_WINDOWEVENT_SIZE_CHANGED);
  e.window.data1 = width;
  e.window.data2 = height;
  SDL_PushEvent(&e);
}
// PumpEvents then marks the window closed and asks the runtime to quit, as when the user closes
// the app.
void Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}
}  // namespace DeviceEvents
