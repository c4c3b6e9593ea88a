/*
 * Turns the engine switch and the car's speed, revs and skid into source volumes. StartEngine and
 * StopEngine flip running_; Update then moves level_ toward 1 or 0 and hands the revs to Mix,
 * which shares that level out among the loops. The skid is worked out apart from the engine, so a
 * car with its engine off can still be heard sliding.
 */
#include "platform/kits/car_engine_sound.h"

#include <cmath>

#include "platform/kits/car_controller.h"

namespace {
// Acts only on a change, because it is called frame after frame and a clip already playing has to
// run on.
void Hold(AudioSource& source, bool playing) {
  if (playing && !source.IsPlaying()) source.Play();
  if (!playing && source.IsPlaying()) source.Stop();
}
}  // namespace

void CarEngineSound::Start() {
  car_ = GetGameObject().GetComponent<CarController>();
  Mix(0);
}

void CarEngineSound::StartEngine() {
  if (running_) return;
  running_ = true;
  sinceStart_ = 0;
  if (starter && starter->IsActiveAndEnabled()) starter->Play();
}

void CarEngineSound::StopEngine() { running_ = false; }

void CarEngineSound::Update() {
  // Off, faded out and not skidding, nothing sounds and nothing needs mixing: the parked and the
  // computer-driven cars (whose engines nobody starts) cost nothing here.
  bool maySkid = car_ && car_->speed > 5 && car_->skid > skidFrom;
  if (!running_ && level_ <= 0 && silent_ && !maySkid) return;
  float dt = Time::DeltaTime();
  sinceStart_ += dt;
  // Until the starter delay is over neither branch runs, so an engine restarted during its fade
  // out holds its level. A fade time of 0 completes in one step.
  if (running_ && sinceStart_ >= starterDelay)
    level_ = std::min(1.0f, level_ + (fadeIn > 0 ? dt / fadeIn : 1));
  else if (!running_)
    level_ = std::max(0.0f, level_ - (fadeOut > 0 ? dt / fadeOut : 1));
  Mix(car_ ? car_->engineSpeed : 0);

  if (skidSource && skidSource->IsActiveAndEnabled()) {
    // With skidFrom 0.25, a skid of 0.625 gives 0.375 / 0.75 = 0.5; the 0.01 floor avoids dividing
    // by zero at skidFrom 1.
    float slide =
        car_ && car_->speed > 5 ? Clamp01((car_->skid - skidFrom) / std::max(0.01f, 1 - skidFrom)) : 0;
    skidSource->volume = slide * skidVolume;
    Hold(*skidSource, slide > 0);
  }
  silent_ = !running_ && level_ <= 0 && !maySkid;
}

void CarEngineSound::Mix(float revs) {
  // Each loop sounds around its own point on the rev range and hands over to its neighbours.
  float position = Clamp01(revs) * float(std::max<size_t>(1, loops.size()) - 1);
  float loudness = Lerp(idleVolume, fullVolume, Clamp01(revs));
  for (size_t i = 0; i < loops.size(); ++i) {
    AudioSource* source = loops[i].Get();
    if (!source || !source->IsActiveAndEnabled()) continue;
    float weight = loops.size() == 1 ? 1 : std::max(0.0f, 1 - std::fabs(position - float(i)));
    source->volume = level_ * weight * loudness;
    Hold(*source, level_ > 0 && weight > 0);
  }
}

void CarEngineSound::Describe(ClassInfo<CarEngineSound>& c) {
  c.Inherit<Behaviour>()
      .Field("starter", &CarEngineSound::starter)
      .Field("loops", &CarEngineSound::loops)
      .Field("skidSource", &CarEngineSound::skidSource)
      .Field("starterDelay", &CarEngineSound::starterDelay)
      .Field("fadeIn", &CarEngineSound::fadeIn)
      .Field("fadeOut", &CarEngineSound::fadeOut)
      .Field("idleVolume", &CarEngineSound::idleVolume)
      .Field("fullVolume", &CarEngineSound::fullVolume)
      .Field("skidFrom", &CarEngineSound::skidFrom)
      .Field("skidVolume", &CarEngineSound::skidVolume)
      .Op("StartEngine", &CarEngineSound::StartEngine)
      .Op("StopEngine", &CarEngineSound::StopEngine)
      .Op("IsRunning", &CarEngineSound::IsRunning);
}
REGISTER_CLASS(CarEngineSound);
