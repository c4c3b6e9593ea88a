/*
 * Carries out device requests through SDL: opening an address, sharing text and switching to full
 * screen. Failures in the first two are logged here, not returned to the caller.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/sdl/sdl_window.h"

void SdlDeviceBackend::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Warning("Browser", "the address could not be opened: " + std::string(SDL_GetError()));
}

// On desktop a subject "Score" with body "42" is copied as two lines; an empty subject adds no
// blank line.
void SdlDeviceBackend::ShareText(const std::string& subject, const std::string& body) {
#ifdef __ANDROID__
  std::string error;
  if (!AndroidShareText(subject, body, error))
    Log::Warning("Share", "the share sheet could not open: " + error);
#else
  // No share sheet on desktop: the text is ready to paste wherever the user wants it.
  std::string text = subject.empty() ? body : subject + "\n" + body;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning("Share", "the clipboard refused the text: " + std::string(SDL_GetError()));
    return;
  }
  Log::Info("Share", "copied to the clipboard: " + subject);
#endif
}

void SdlDeviceBackend::SetFullScreen(bool on) { window_.SetFullScreen(on); }
