// The audio phase, for the engine layer and its tests: the backend that makes the sound of the
// sources' state (silent headless, a device mixer in a window) and the system that advances
// sources each frame. Behaviours use audio.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/runtime.h"

// ---------------------------------------------------------------- backend

// Makes the sound of the state kept here. Voices are numbered by the system (never 0).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` at `startSeconds` into it; looping voices repeat until stopped.
  virtual void Start(uint64_t voice, const AudioClip& clip, float volume, bool loop, float startSeconds) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;  // 0..1, after mute and master volume
  virtual void SetPaused(uint64_t voice, bool paused) = 0;   // one source's pause
  virtual void SetGlobalPause(bool paused) = 0;              // every voice
};

// The headless backend: silence, nothing to do.
class SilentAudioBackend : public AudioBackend {
 public:
  void Start(uint64_t, const AudioClip&, float, bool, float) override {}
  void Stop(uint64_t) override {}
  void SetVolume(uint64_t, float) override {}
  void SetPaused(uint64_t, bool) override {}
  void SetGlobalPause(bool) override {}
};

// ---------------------------------------------------------------- system

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  // Installs a backend (nullptr: the silent one). Sources playing now keep their state and are
  // started on the new backend from their current time.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  uint64_t NewVoice() { return nextVoice_++; }

  bool paused = false;
  float volume = 1;
  void SetPaused(bool value);
  void SetVolume(float value);

  void Add(AudioSource& s);
  void Remove(AudioSource& s);
  // A source that started a voice or a one-shot: walked each frame until it falls silent.
  void Wake(AudioSource& s);
  // Sources playing now (clip or one-shots), in registration order.
  std::vector<AudioSource*> Playing() const;

  void Animate(float dt) override;  // advances sources by the unscaled frame time

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  // The sources with a voice, a clip playing or one-shots under way, in the order they woke: the
  // only ones a frame has anything to do for (a scene holds thousands of silent ones).
  std::vector<AudioSource*> sounding_;
  uint64_t nextVoice_ = 1;
};
