// The clock, for game code: frame time, time scale, game time, frame count.
// Thin reads of the runtime's TimeState; see runtime.h.
#pragma once

#include <cstdint>

namespace Time {
float DeltaTime();  // scaled seconds of this frame (the fixed step inside FixedStep)
float UnscaledDeltaTime();
float FixedDeltaTime();  // 0.02
float TimeScale();
void SetTimeScale(float scale);  // >= 0; the level's pause uses 0.001
double GameTime();               // scaled seconds since the run started
double UnscaledTime();
double Realtime();
uint64_t FrameCount();
}  // namespace Time
