// The device services' shared state and the services that only pass requests on: browser, share
// sheet, quitting, quality levels, full screen and the background pause.
#include "platform/device.h"

#include <algorithm>
#include <cstring>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/runtime.h"

namespace {
struct DeviceState {
  DeviceBackend* backend = nullptr;
  Device::Requests recorded;
  // An index into kQualityLevels: 2 is "High".
  int quality = 2;
  bool fullScreen = false;
  bool inBackground = false;
};
DeviceState& State() {
  // Made at the first call, so it is ready even if another source file asks during static
  // initialisation.
  static DeviceState state;
  return state;
}
// A new run starts with the defaults; the installed backend belongs to the window, which lives on.
void ResetDevice() {
  DeviceBackend* backend = State().backend;
  // Replaces every field at once, which is why the backend is saved before and put back after:
  // quality returns to 2, both flags to false, and the record is emptied.
  State() = {};
  State().backend = backend;
}
REGISTER_RUN_STATICS(ResetDevice);

// A level is its row number here, and SetQualityLevel stores that number in the settings, so
// inserting or reordering rows changes what a stored level means and which row the default picks.
constexpr App::QualitySettings kQualityLevels[] = {
    {"Low", false, 0.4f, 0, 0, 1, 0.5f},
    {"Medium", true, 0.7f, 1024, 50, 2, 0.75f},
    {"High", true, 1.0f, 2048, 80, 4, 1.0f},
};
constexpr int kQualityLevelCount = int(std::size(kQualityLevels));
}  // namespace

namespace Device {
void UseBackend(DeviceBackend* backend) { State().backend = backend; }
DeviceBackend* Backend() { return State().backend; }
const Requests& Recorded() { return State().recorded; }
Requests& MutableRecorded() { return State().recorded; }
void ResetRecorded() { State().recorded = {}; }
}  // namespace Device

namespace Browser {
void OpenUrl(std::string_view url) {
  std::string address(url);
  // With position 0, rfind can match only at the very start, which makes this a prefix test. It is
  // case-sensitive: a scheme in capitals is refused, and a refused address is neither recorded nor
  // handed to the backend.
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

namespace App {
void Quit() {
  State().recorded.quitRequested = true;
  // The request is recorded above even when no runtime exists to act on it.
  if (Runtime::Exists()) Runtime::Get().RequestQuit();
}
int QualityLevel() { return State().quality; }
void SetQualityLevel(int level) {
  if (level < 0 || level >= kQualityLevelCount) {
    Log::Warning("App", "quality level " + std::to_string(level) + " is outside 0.." +
                            std::to_string(kQualityLevelCount - 1));
    // An out-of-range level is still applied after the warning, moved to the nearest end: 7
    // becomes 2 and -3 becomes 0.
    level = std::clamp(level, 0, kQualityLevelCount - 1);
  }
  State().quality = level;
  // Written only when the stored value differs. The fallback -1 equals no clamped level, so a key
  // that is not set yet gets written as well.
  if (Settings::Current() && Settings::GetInt(App::kQualityLevelKey, -1) != level)
    Settings::SetInt(App::kQualityLevelKey, level);
}
int QualityLevelCount() { return kQualityLevelCount; }
const QualitySettings& QualityLevelSettings(int level) {
  // Clamps without a warning, and the reference stays valid because the table is constant.
  return kQualityLevels[std::clamp(level, 0, kQualityLevelCount - 1)];
}
int QualityLevelByName(const char* name) {
  // A null name skips the loop and gives -1. The match is exact: "Medium" gives 1, "medium" gives
  // -1.
  for (int i = 0; name && i < kQualityLevelCount; ++i)
    if (std::strcmp(kQualityLevels[i].name, name) == 0) return i;
  return -1;
}
bool FullScreen() { return State().fullScreen; }
void SetFullScreen(bool on) {
  // Kept with or without a backend, so FullScreen() tells what was last asked for, not what the
  // device did.
  State().fullScreen = on;
  if (State().backend) State().backend->SetFullScreen(on);
}
bool InBackground() { return State().inBackground; }
void SetInBackground(bool paused) { State().inBackground = paused; }
}  // namespace App
