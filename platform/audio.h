// Audio: clips (WAV files under content/sounds/), sources that play, play a clip once and stop,
// and the global pause that silences everything and later resumes it where it was. The state
// (playing, time) is kept here for every run; an AudioBackend makes the sound: the silent one
// headless, a device mixer in a window.
//
// Sections: clips · sources · the listener and the global pause · backend · system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

// ---------------------------------------------------------------- clips

// "sound:NAME" in data names content/sounds/NAME.wav.
struct SoundKind {
  static constexpr const char* kPrefix = "sound";
  static constexpr const char* kFolder = "sounds";
  static constexpr const char* kExtension = ".wav";
};
using SoundAsset = Asset<SoundKind>;

// Decoded PCM audio.
struct AudioClip {
  std::string name;              // asset name
  int sampleRate = 0;            // frames per second, 8000..192000
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, channels * frame count
  size_t FrameCount() const { return channels ? samples.size() / size_t(channels) : 0; }
  float Length() const { return sampleRate ? float(FrameCount()) / float(sampleRate) : 0; }  // seconds
};

// The clip `name` (content/sounds/NAME.wav), decoded on first use and cached for the run; nullptr
// and one error line per name when the file is absent or malformed.
const AudioClip* LoadAudioClip(std::string_view name);
inline const AudioClip* LoadAudioClip(const SoundAsset& s) {
  return s.Empty() ? nullptr : LoadAudioClip(s.name);
}

// Decodes a RIFF/WAVE file of PCM 8, 16, 24 or 32-bit integer or 32-bit float samples, mono or
// stereo. nullopt with `error` set for anything else, truncated data or a missing chunk.
std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string_view name, std::string& error);

// ---------------------------------------------------------------- sources

// Plays its clip (looping or once) and any number of one-shot clips over it. Time advances in real
// (unscaled) time while it plays and the global pause is off; a non-looping source stops at the
// end of its clip. Disabling the source or deactivating its object stops it.
class AudioSource : public Behaviour {
 public:
  SoundAsset clip;
  bool loop = false;
  float volume = 1;         // 0..1 (kept within on use)
  bool playOnStart = true;  // plays when it becomes enabled
  bool mute = false;        // keeps playing, silently

  // The clip from its start (restarts when already playing). A disabled source (or one on an
  // inactive object) does not play and logs a warning; so does a source without a clip.
  void Play();
  void Stop();   // the clip and all one-shots
  void Pause();  // holds the clip at its time; UnPause() resumes it
  void UnPause();
  // Plays `sound` once over whatever plays, at volume * volumeScale; does not change IsPlaying.
  void PlayOneShot(const SoundAsset& sound, float volumeScale = 1);
  void PlayOneShotNamed(const std::string& sound);  // "sound:NAME" or NAME, for data and the console
  void PlayClip(const std::string& sound);          // sets the clip and plays it

  bool IsPlaying() const { return playing_; }  // stays true under the global pause
  float Time() const { return time_; }         // seconds into the clip
  void SetTime(float seconds);                 // clamped to the clip's length
  int OneShotsPlaying() const { return int(oneShots_.size()); }
  std::string ClipName() const { return clip.name; }
  int PlayCount() const { return playCount_; }  // Play() and PlayOneShot() calls since creation

  void OnEnable() override;
  void OnDisable() override;
  // Advances by `dt` seconds (the audio system calls it unless paused).
  void Advance(float dt);
  static void Describe(ClassInfo<AudioSource>& c);

 private:
  friend class AudioSystem;
  float EffectiveVolume() const;
  float EffectiveVolume(float master) const;  // with the system's master volume at hand
  void StartVoice(float startSeconds);
  void StopVoices();
  struct OneShot {
    const AudioClip* clip;
    float time;
    uint64_t voice;
  };
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t voice_ = 0;
  const AudioClip* playingClip_ = nullptr;
  float appliedVolume_ = -1;
  int playCount_ = 0;
  std::vector<OneShot> oneShots_;
  bool sounding_ = false;  // in the system's list of sources walked each frame
};

// ---------------------------------------------------------------- the listener and the global pause

// The ears of the scene (usually on the main camera). Its statics are the global audio state:
// `static AudioListener.pause` and `.volume` on the console.
class AudioListener : public Behaviour {
 public:
  static bool Pause();  // the global pause: every source holds and is silent
  static void SetPause(bool paused);
  static float Volume();  // master volume, 0..1
  static void SetVolume(float volume);
  static void Describe(ClassInfo<AudioListener>& c);
};
