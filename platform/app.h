// The app as a whole: quality levels (which set shadows and draw distance), quitting, the
// full-screen switch, and the pause of the whole loop while the app is in the background.
// Headless runs keep the same state; a window build passes the changes on to the device.
#pragma once

namespace App {
// The runtime stops after the current frame.
void Quit();

// Quality levels, 0 (lowest) .. QualityLevelCount()-1; the default is the highest.
struct QualitySettings {
  const char* name;         // "Low", "Medium", "High"
  bool shadows;             // the renderer casts shadows of lit objects
  float drawDistanceScale;  // cameras draw to this fraction of their far plane, 0..1
  int shadowMapSize;        // texels a side of the sun's shadow map; 0: soft blobs under movers
  float shadowDistance;     // metres from the camera that map shadows reach
  int antiAliasing;         // samples a pixel (1: none), where the device offers them
  float effectsScale;       // fraction of each particle effect's particles that is drawn, 0..1
};
int QualityLevel();
// Out-of-range levels are clamped, with one log line. The level is kept in the settings store
// under kQualityLevelKey (the engine's own key), so the next start keeps it.
void SetQualityLevel(int level);
inline constexpr const char* kQualityLevelKey = "engine.qualityLevel";
int QualityLevelCount();
// The settings of `level` (clamped to the valid range) and of the current level.
const QualitySettings& QualityLevelSettings(int level);
inline const QualitySettings& CurrentQuality() { return QualityLevelSettings(QualityLevel()); }
// The level named `name` (case-sensitive), or -1.
int QualityLevelByName(const char* name);

bool FullScreen();
void SetFullScreen(bool on);

// Whether the loop is paused because the window is minimised or the app is in the background.
// The window loop sets it; game code only reads it.
bool InBackground();
void SetInBackground(bool paused);
}  // namespace App
