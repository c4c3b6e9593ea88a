// The device services in a window: addresses go to SDL's URL opener (it starts the system's
// opener directly, never a shell), the share sheet is Android's send intent or, on desktop, the
// clipboard, and full screen switches the window.
#pragma once

#include <string>

#include "platform/device.h"

class SdlWindow;

class SdlDeviceBackend : public DeviceBackend {
 public:
  explicit SdlDeviceBackend(SdlWindow& window) : window_(window) {}
  void OpenUrl(const std::string& url) override;
  void ShareText(const std::string& subject, const std::string& body) override;
  void SetFullScreen(bool on) override;

 private:
  SdlWindow& window_;
};

// Android only: the send intent with the subject and body through a chooser, started from SDL's
// activity. False (with `error`) when a Java step fails.
bool AndroidShareText(const std::string& subject, const std::string& body, std::string& error);
