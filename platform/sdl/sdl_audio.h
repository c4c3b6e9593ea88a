// Sound through SDL2_mixer: each voice of the audio system plays on a mixer channel (more are
// allocated when all are busy), with its volume, its own pause, the game's global pause and the
// app's background pause, which only holds what the game itself would let play.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_system.h"
#include "platform/base/result.h"

struct Mix_Chunk;

class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the audio device (44.1 kHz stereo); fails when there is none.
  static Result<std::unique_ptr<MixerAudioBackend>> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Start(uint64_t voice, const AudioClip& clip, float volume, bool loop, float startSeconds) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetPaused(uint64_t voice, bool paused) override;
  void SetGlobalPause(bool paused) override;
  // The window loop holds every voice while the app is in the background.
  void SetAppPaused(bool paused);

  // For tests: whether the voice is on a channel that is playing (held or not), and held.
  bool IsVoicePlaying(uint64_t voice) const;
  bool IsVoiceHeld(uint64_t voice) const;
  int ChannelCount() const { return channelCount_; }

 private:
  MixerAudioBackend() = default;
  struct Converted {
    std::vector<uint8_t> bytes;  // the clip in the device's format
    Mix_Chunk* chunk = nullptr;  // over `bytes`
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* ownChunk = nullptr;  // a chunk starting part-way into the clip, freed with the voice
    bool paused = false;
  };
  const Converted* Convert(const AudioClip& clip);
  int PlayOnChannel(Mix_Chunk* chunk, int loops);
  void Apply(const Voice& v) const;  // held or running, after the three pauses
  void Release(uint64_t voice);
  bool Owns(uint64_t voice, const Voice& v) const;

  int frequency_ = 0, channels_ = 0;
  uint16_t format_ = 0;
  int channelCount_ = 0;
  std::map<const AudioClip*, Converted> clips_;
  std::map<uint64_t, Voice> voices_;
  std::vector<uint64_t> channelOwner_;  // voice on each channel, 0 for none
  bool globalPaused_ = false, appPaused_ = false;
};
