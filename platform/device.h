// Device services the game asks for: the browser, the share sheet, the platform's game services,
// quitting, quality levels and the full-screen switch (each has its own header, included here).
// Headless runs record the requests (tests and the console read them); a window build hands them
// to the device through a DeviceBackend.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/browser.h"
#include "platform/game_services.h"
#include "platform/share.h"

// What a device does with the requests; the window backend installs its own.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void OpenUrl(const std::string& url) = 0;  // an http(s) address, already checked
  virtual void ShareText(const std::string& subject, const std::string& body) = 0;
  virtual void SetFullScreen(bool on) = 0;
};

namespace Device {
// Installs the backend (nullptr: record only). The caller keeps it alive while installed.
void UseBackend(DeviceBackend* backend);
DeviceBackend* Backend();

struct Requests {
  std::vector<std::string> openedUrls;
  std::vector<std::pair<std::string, std::string>> shares;        // subject, body
  std::vector<std::pair<std::string, long long>> reportedScores;  // leaderboard, score (accepted ones)
  bool quitRequested = false;
};
// What was asked since the run started.
const Requests& Recorded();
void ResetRecorded();
// For the service sources: the record being kept.
Requests& MutableRecorded();
}  // namespace Device
