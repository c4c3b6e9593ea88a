/*
 * Plays sounds on SDL2_mixer channels. Start converts a clip to the device's format once, keeps
 * the result, and puts it on a channel; voices_ remembers which channel a voice got, and
 * channelOwner_ which voice holds a channel. The mixer gives finished channels to new sounds, so
 * Owns checks that the two still agree before a voice touches its channel. Pausing combines one
 * flag per voice with two shared ones in Apply.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/base/log.h"

namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Status::Fail(SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the subsystem closes, since later SDL calls may replace it.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Status::Fail(why);
  }
  // From here the destructor does the closing, so a backend exists only once the device is open.
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  // The device may settle on another rate or channel count than the one requested; clips are
  // converted to what it reports here.
  Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
  b->channelCount_ = Mix_AllocateChannels(kStartChannels);
  b->channelOwner_.assign(size_t(b->channelCount_), 0);
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback stops before the chunks are freed, and they are freed before the mixer closes. Chunks
  // made by Mix_QuickLoad_RAW do not own their samples; those bytes go with clips_.
  Mix_HaltChannel(-1);
  for (auto& [id, v] : voices_)
    if (v.ownChunk) Mix_FreeChunk(v.ownChunk);
  for (auto& [clip, c] : clips_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Looks the clip up by its address and converts it on first use. Returns null for an empty clip,
// more than two channels, a bad rate or a failed conversion; failures are not cached, so the next
// Start tries again.
const MixerAudioBackend::Converted* MixerAudioBackend::Convert(const AudioClip& clip) {
  if (auto it = clips_.find(&clip); it != clips_.end()) return &it->second;
  if (clip.samples.empty() || clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, format_, Uint8(channels_),
                        frequency_) < 0) {
    Log::Error("Audio", "clip \"" + clip.name + "\" cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  Converted c;
  size_t inBytes = clip.samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for the largest intermediate size. A mono
  // 22050 Hz clip of 2000 bytes, for instance, grows to about 8000 as 44100 Hz stereo of the same
  // sample size.
  c.bytes.resize(inBytes * size_t(std::max(cvt.len_mult, 1)));
  std::memcpy(c.bytes.data(), clip.samples.data(), inBytes);
  cvt.buf = c.bytes.data();
  cvt.len = int(inBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("Audio", "clip \"" + clip.name + "\" cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  c.bytes.resize(cvt.needed ? size_t(cvt.len_cvt) : inBytes);
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  if (!c.chunk) return nullptr;
  // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid. Map
  // entries do not move either, so the returned pointer survives later insertions.
  return &clips_.emplace(&clip, std::move(c)).first->second;
}

// Takes the first free channel. When none is left the pool doubles, 32 to 64 to 128 to 256, and
// the sound is tried once more; -1 means that failed too.
int MixerAudioBackend::PlayOnChannel(Mix_Chunk* chunk, int loops) {
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 && channelCount_ < kMaxChannels) {
    channelCount_ = Mix_AllocateChannels(std::min(channelCount_ * 2, kMaxChannels));
    channelOwner_.resize(size_t(channelCount_), 0);
    channel = Mix_PlayChannel(-1, chunk, loops);
  }
  return channel;
}

// Id 0 marks a channel without an owner, so real voices need nonzero ids.
bool MixerAudioBackend::Owns(uint64_t voice, const Voice& v) const {
  return v.channel >= 0 && size_t(v.channel) < channelOwner_.size() &&
         channelOwner_[size_t(v.channel)] == voice;
}

void MixerAudioBackend::Release(uint64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (Owns(voice, it->second)) {
    Mix_HaltChannel(it->second.channel);
    channelOwner_[size_t(it->second.channel)] = 0;
  }
  if (it->second.ownChunk) Mix_FreeChunk(it->second.ownChunk);
  voices_.erase(it);
}

void MixerAudioBackend::Start(uint64_t voice, const AudioClip& clip, float volume, bool loop,
                              float startSeconds) {
  Release(voice);
  const Converted* c = Convert(clip);
  if (!c) return;
  Voice v;
  Mix_Chunk* chunk = c->chunk;
  // A voice resumed part-way plays from there; a looping one starts its loops from the top, as
  // the mixer repeats whole chunks.
  size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format_) / 8) * size_t(channels_);
  // Whole frames are counted before scaling to bytes, so the offset never splits a sample: 0.5 s
  // at 44100 Hz in 16-bit stereo is 22050 * 4 = 88200.
  size_t offset = size_t(std::max(0.0f, startSeconds) * float(frequency_)) * frameBytes;
  if (!loop && offset > 0) {
    if (offset >= c->bytes.size()) return;  // already over
    v.ownChunk =
        Mix_QuickLoad_RAW(const_cast<uint8_t*>(c->bytes.data()) + offset, Uint32(c->bytes.size() - offset));
    if (v.ownChunk) chunk = v.ownChunk;
  }
  v.channel = PlayOnChannel(chunk, loop ? -1 : 0);
  if (v.channel < 0) {
    Log::Warning("Audio", "every mixer channel is busy; \"" + clip.name + "\" is not heard");
    if (v.ownChunk) Mix_FreeChunk(v.ownChunk);
    return;
  }
  // A channel freed by a finished sound may come back for this voice: its old owner lets go.
  if (uint64_t old = channelOwner_[size_t(v.channel)]; old && old != voice) {
    // The old sound has ended and its channel already plays the new chunk, so the old part-way
    // chunk can be freed.
    if (auto it = voices_.find(old); it != voices_.end()) {
      if (it->second.ownChunk) Mix_FreeChunk(it->second.ownChunk);
      voices_.erase(it);
    }
  }
  channelOwner_[size_t(v.channel)] = voice;
  Mix_Volume(v.channel, int(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
  Apply(v);
  voices_[voice] = v;
}

void MixerAudioBackend::Stop(uint64_t voice) { Release(voice); }

void MixerAudioBackend::SetVolume(uint64_t voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && Owns(voice, it->second))
    Mix_Volume(it->second.channel, int(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Apply(const Voice& v) const {
  if (v.channel < 0) return;
  if (v.paused || globalPaused_ || appPaused_)
    Mix_Pause(v.channel);
  else
    Mix_Resume(v.channel);
}

// The flag is kept even when the voice has lost its channel; only a current owner may pause or
// resume the channel.
void MixerAudioBackend::SetPaused(uint64_t voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.paused = paused;
  if (Owns(voice, it->second)) Apply(it->second);
}

void MixerAudioBackend::SetGlobalPause(bool paused) {
  globalPaused_ = paused;
  for (auto& [id, v] : voices_)
    if (Owns(id, v)) Apply(v);
}

void MixerAudioBackend::SetAppPaused(bool paused) {
  appPaused_ = paused;
  for (auto& [id, v] : voices_)
    if (Owns(id, v)) Apply(v);
}

bool MixerAudioBackend::IsVoicePlaying(uint64_t voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Owns(voice, it->second) && Mix_Playing(it->second.channel);
}

bool MixerAudioBackend::IsVoiceHeld(uint64_t voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Owns(voice, it->second) && Mix_Paused(it->second.channel);
}
