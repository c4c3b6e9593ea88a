// A car's engine and tyre sounds: the starter when the engine starts, then engine loops made at
// rising revs, cross-faded by the car's engine speed so that the pitch climbs and the volume
// swells with the revs; a fade in after the starter and a fade out when the engine stops; a tyre
// skid while the wheels slide.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

class CarController;

class CarEngineSound : public Behaviour {
 public:
  // --- designer-set ---
  Ref<AudioSource> starter;             // plays once on StartEngine; optional
  std::vector<Ref<AudioSource>> loops;  // looping engine clips, from idle revs to the highest
  Ref<AudioSource> skidSource;          // the looping tyre skid; optional
  float starterDelay = 0.45f;           // seconds of starter before the engine loops come in
  float fadeIn = 0.5f;                  // seconds
  float fadeOut = 0.8f;                 // seconds
  float idleVolume = 0.35f;             // loop volume at idle revs, 0..1
  float fullVolume = 0.9f;              // at the top of the revs
  float skidFrom = 0.25f;               // the slide (0..1) where the skid begins to sound
  float skidVolume = 0.7f;

  void StartEngine();
  void StopEngine();
  bool IsRunning() const { return running_; }
  float Level() const { return level_; }  // 0 silent .. 1 the loops at full fade

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<CarEngineSound>& c);

 private:
  void Mix(float revs);

  CarController* car_ = nullptr;
  bool running_ = false;
  float sinceStart_ = 0;
  float level_ = 0;
  bool silent_ = false;  // the last mix left every source quiet with the engine off
};
