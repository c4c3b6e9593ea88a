#include "platform/device.h"
#include <algorithm>

#include "platform/log.h"
#include "platform/runtime.h"

namespace {
struct DeviceState {
  DeviceBackend* backend = nullptr;
  Device::Requests recorded;
  bool signedIn = false;
  int quality = 2;
  bool fullScreen = false;
};
DeviceState& State() {
  static DeviceState state;
  return state;
}
void ResetDevice() {
  DeviceBackend* backend = State().backend;
  State() = {};
  State().backend = backend;
}
REGISTER_RUN_STATICS(ResetDevice);
constexpr int kQualityLevels = 3;
}  // namespace

namespace Device {
void UseBackend(DeviceBackend* backend) { State().backend = backend; }
const Requests& Recorded() { return State().recorded; }
void ResetRecorded() { State().recorded = {}; }
}  // namespace Device

namespace Browser {
void OpenUrl(std::string_view url) {
  std::string address(url);
  bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
  if (!web) {
    Log::Warning("Browser", address.empty() ? "no address is set; nothing opened"
                                            : "only web addresses are opened, not \"" + address + "\"");
    return;
  }
  State().recorded.openedUrls.push_back(address);
  Log::Info("Browser", "open " + address);
  if (State().backend) State().backend->OpenUrl(address);
}
}  // namespace Browser

namespace Share {
void ShareText(std::string_view subject, std::string_view body) {
  State().recorded.shares.emplace_back(std::string(subject), std::string(body));
  if (State().backend) State().backend->ShareText(std::string(subject), std::string(body));
}
}  // namespace Share

namespace GameServices {
bool IsSignedIn() { return State().signedIn; }
void SetSignedIn(bool signedIn) { State().signedIn = signedIn; }
void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> done) {
  // No platform game service exists on desktop: scores are recorded and accepted when signed in.
  State().recorded.reportedScores.emplace_back(std::string(leaderboardId), score);
  if (done) done(State().signedIn);
}
}  // namespace GameServices

namespace App {
void Quit() {
  State().recorded.quitRequested = true;
  if (Runtime::Exists()) Runtime::Get().RequestQuit();
}
int QualityLevel() { return State().quality; }
void SetQualityLevel(int level) {
  if (level < 0 || level >= kQualityLevels) {
    Log::Warning("App", "quality level " + std::to_string(level) + " is outside 0.." + std::to_string(kQualityLevels - 1));
    level = std::clamp(level, 0, kQualityLevels - 1);
  }
  State().quality = level;
}
int QualityLevelCount() { return kQualityLevels; }
bool FullScreen() { return State().fullScreen; }
void SetFullScreen(bool on) {
  State().fullScreen = on;
  if (State().backend) State().backend->SetFullScreen(on);
}
}  // namespace App
