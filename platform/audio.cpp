// Audio sources and the listener's global pause and volume.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_system.h"
#include "platform/state_field.h"

namespace {
// Keeps the playback state of sources and mirrors it to the audio system's backend as numbered
// voices: one for the clip, one more per one-shot. Starting a voice also wakes the source, so that
// AudioSystem::Animate calls Advance frame by frame until nothing is left to play. Time is counted
// here and not read back from the backend. Without a runtime there is no system: Play still sets
// its state, silently, one-shots are dropped, and the listener reads as unpaused at volume 1.
AudioSystem* System() { return Runtime::Exists() ? Runtime::Get().GetSystem<AudioSystem>() : nullptr; }

SoundAsset SoundNamed(std::string_view name) {
  if (name.substr(0, 6) == "sound:") name.remove_prefix(6);
  SoundAsset asset;
  asset.name.assign(name.data(), name.size());
  return asset;
}
}  // namespace

// ---------------------------------------------------------------- sources

float AudioSource::EffectiveVolume() const {
  AudioSystem* s = System();
  return EffectiveVolume(s ? s->volume : 1);
}

// The source's volume is clamped before the master applies: volume 2 with master 0.5 gives 0.5,
// not 1. NaN or infinity counts as silence.
float AudioSource::EffectiveVolume(float master) const {
  return mute ? 0.0f : Clamp01(std::isfinite(volume) ? volume : 0.0f) * master;
}

// Stops the clip's old voice first, since its number is about to be overwritten. appliedVolume_
// records what the backend was told, so Animate sends a volume only when it changes.
void AudioSource::StartVoice(float startSeconds) {
  AudioSystem* s = System();
  if (!s || !playingClip_) return;
  if (voice_) s->Backend().Stop(voice_);
  voice_ = s->NewVoice();
  s->Wake(*this);
  appliedVolume_ = EffectiveVolume();
  s->Backend().Start(voice_, *playingClip_, appliedVolume_, loop, startSeconds);
}

// Leaves playing_, paused_ and time_ alone: AudioSystem::SetBackend needs them to restart the clip
// on the new backend. One-shots are forgotten.
void AudioSource::StopVoices() {
  AudioSystem* s = System();
  if (s && voice_) s->Backend().Stop(voice_);
  voice_ = 0;
  for (const OneShot& o : oneShots_)
    if (s) s->Backend().Stop(o.voice);
  oneShots_.clear();
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Audio", DebugName() + ": cannot play while the source is disabled or its object inactive");
    return;
  }
  const AudioClip* c = LoadAudioClip(clip);
  if (!c) {
    if (clip.Empty()) Log::Warning("Audio", DebugName() + ": Play without a clip");
    return;  // a bad clip was logged by the loader
  }
  // A failed load has returned above, leaving an earlier clip playing. playingClip_ must be set
  // before StartVoice, which does nothing without it.
  playingClip_ = c;
  time_ = 0;
  playing_ = true;
  paused_ = false;
  ++playCount_;
  StartVoice(0);
}

void AudioSource::Stop() {
  StopVoices();
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

// Keeps voice_, so UnPause can resume the same voice; one-shots play on.
void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  if (AudioSystem* s = System(); s && voice_) s->Backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  if (AudioSystem* s = System(); s && voice_) s->Backend().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const SoundAsset& sound, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Audio", DebugName() + ": cannot play while the source is disabled or its object inactive");
    return;
  }
  const AudioClip* c = LoadAudioClip(sound);
  if (!c) {
    if (sound.Empty()) Log::Warning("Audio", DebugName() + ": PlayOneShot without a clip");
    return;
  }
  AudioSystem* s = System();
  if (!s) return;
  uint64_t voice = s->NewVoice();
  oneShots_.push_back({c, 0, voice});
  s->Wake(*this);
  ++playCount_;
  // A negative or non-finite scale gives silence, and the product is capped: volume 0.5 at scale 3
  // is 1.5, sent as 1. Later volume changes do not reach this voice.
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  s->Backend().Start(voice, *c, std::min(EffectiveVolume() * scale, 1.0f), false, 0);
}

void AudioSource::PlayOneShotNamed(const std::string& sound) { PlayOneShot(SoundNamed(sound)); }

void AudioSource::PlayClip(const std::string& sound) {
  clip = SoundNamed(sound);
  Play();
}

void AudioSource::SetTime(float seconds) {
  // Without a clip the length is 0 and so is the time; in a 2 s clip, SetTime(5) gives 2.
  float length =
      playingClip_ ? playingClip_->Length() : (LoadAudioClip(clip) ? LoadAudioClip(clip)->Length() : 0);
  time_ = std::isfinite(seconds) ? Clamp(seconds, 0.0f, length) : 0.0f;
  if (playing_) StartVoice(time_);
}

void AudioSource::Advance(float dt) {
  if (dt <= 0) return;
  if (playing_ && playingClip_) {
    float length = playingClip_->Length();
    time_ += dt;
    if (time_ >= length) {
      // fmod keeps the overshoot, even over several rounds: 2.25 s into a 2 s clip becomes 0.25. A
      // clip of length 0 ends even when looping, as fmod by 0 gives NaN.
      if (loop && length > 0) {
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0;
        if (AudioSystem* s = System(); s && voice_) s->Backend().Stop(voice_);
        voice_ = 0;
      }
    }
  }
  // One-shots age even while the clip is paused. Finished ones are dropped without a Stop, having
  // been started without looping.
  for (OneShot& o : oneShots_) o.time += dt;
  std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->Length(); });
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = System()) s->Add(*this);
  if (playOnStart && !clip.Empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = System()) s->Remove(*this);
}

void AudioSource::Describe(ClassInfo<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("mute", &AudioSource::mute)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("PlayOneShot", &AudioSource::PlayOneShotNamed)
      .Op("PlayClip", &AudioSource::PlayClip)
      .Op("IsPlaying", &AudioSource::IsPlaying);
  StateField(c, "isPlaying", &AudioSource::IsPlaying);
  StateField(c, "time", &AudioSource::Time);
  StateField(c, "oneShotsPlaying", &AudioSource::OneShotsPlaying);
}
REGISTER_CLASS(AudioSource);

// ---------------------------------------------------------------- listener

bool AudioListener::Pause() {
  AudioSystem* s = System();
  return s && s->paused;
}
void AudioListener::SetPause(bool paused) {
  if (AudioSystem* s = System()) s->SetPaused(paused);
}
float AudioListener::Volume() {
  AudioSystem* s = System();
  return s ? s->volume : 1;
}
// Clip voices already sounding take up the new master at the next Animate.
void AudioListener::SetVolume(float volume) {
  if (AudioSystem* s = System()) s->SetVolume(volume);
}
void AudioListener::Describe(ClassInfo<AudioListener>& c) {
  c.StaticProperty<bool>("pause", &AudioListener::Pause, &AudioListener::SetPause)
      .StaticProperty<float>("volume", &AudioListener::Volume, &AudioListener::SetVolume);
}
REGISTER_CLASS(AudioListener);
