// Device services the game asks for: the browser, the share sheet, the platform's game services,
// quitting, quality levels and the full-screen switch. Headless runs record the requests (tests
// and the console read them); a window build hands them to the device through a DeviceBackend.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a device does with the requests; the window backend installs its own.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void ShareText(const std::string& subject, const std::string& body) = 0;
  virtual void SetFullScreen(bool on) = 0;
};

namespace Device {
// Installs the backend (nullptr: record only). The runtime's owner keeps it alive.
void UseBackend(DeviceBackend* backend);

struct Requests {
  std::vector<std::string> openedUrls;
  std::vector<std::pair<std::string, std::string>> shares;  // subject, body
  std::vector<std::pair<std::string, long long>> reportedScores;  // leaderboard, score
  bool quitRequested = false;
};
// What was asked since the run started.
const Requests& Recorded();
void ResetRecorded();
}  // namespace Device

namespace Browser {
// Opens an address in the device's browser. Only http and https addresses are opened; anything
// else (or an empty address) is refused with a log line.
void OpenUrl(std::string_view url);
}

namespace Share {
// The share sheet with a subject and a body text.
void ShareText(std::string_view subject, std::string_view body);
}

namespace GameServices {
bool IsSignedIn();
void SetSignedIn(bool signedIn);  // for tests and the window build's sign-in result
// Reports a score to a leaderboard; `done` gets the result (true when accepted).
void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> done = {});
}

namespace App {
void Quit();  // the runtime stops after this frame
int QualityLevel();
void SetQualityLevel(int level);  // 0 (lowest) .. QualityLevelCount()-1
int QualityLevelCount();
bool FullScreen();
void SetFullScreen(bool on);
}
