// The audio system: advances playing sources and hands their state to the backend.
#include "platform/audio_system.h"

#include <cmath>

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(Runtime&) : backend_(std::make_unique<SilentAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (AudioSource* s : sources_) s->StopVoices();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  if (paused) backend_->SetGlobalPause(true);
  for (AudioSource* s : sources_)
    if (s->playing_ || s->paused_) {
      s->StartVoice(s->time_);
      if (s->paused_) backend_->SetPaused(s->voice_, true);
    }
}

void AudioSystem::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  backend_->SetGlobalPause(value);
}

void AudioSystem::SetVolume(float value) { volume = std::isfinite(value) ? Clamp01(value) : volume; }

void AudioSystem::Add(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}
void AudioSystem::Remove(AudioSource& s) {
  std::erase(sources_, &s);
  if (s.sounding_) std::erase(sounding_, &s);
  s.sounding_ = false;
}

void AudioSystem::Wake(AudioSource& s) {
  // Only an enabled source is in the system's list (OnEnable adds it, OnDisable removes it).
  if (s.sounding_ || !s.IsActiveAndEnabled()) return;
  s.sounding_ = true;
  sounding_.push_back(&s);
}

std::vector<AudioSource*> AudioSystem::Playing() const {
  std::vector<AudioSource*> out;
  for (AudioSource* s : sources_)
    if (s->IsPlaying() || s->OneShotsPlaying() > 0) out.push_back(s);
  return out;
}

void AudioSystem::Animate(float) {
  // Sound runs in real time, whatever the game's time scale; the global pause holds it.
  float dt = Time::UnscaledDeltaTime();
  for (AudioSource* s : sounding_) {
    float v = s->EffectiveVolume(volume);
    if (v != s->appliedVolume_ && s->voice_) {
      backend_->SetVolume(s->voice_, v);
      s->appliedVolume_ = v;
    }
    if (!paused) s->Advance(dt);
  }
  // A silent source has nothing to advance and no voice to set the volume of until it plays again.
  std::erase_if(sounding_, [](AudioSource* s) {
    if (s->playing_ || s->voice_ || !s->oneShots_.empty()) return false;
    s->sounding_ = false;
    return true;
  });
}

REGISTER_SYSTEM(AudioSystem);
