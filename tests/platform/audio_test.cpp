// Audio: sources stop at their clip's end, loop, play one-shots; the global pause holds and
// resumes everything; WAV files are checked; the backend sees the same state.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include "platform/audio_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
std::string Wav(int format, int channels, int rate, int bits, std::string_view data, bool withData = true) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string fmt = "fmt " + u32(16) + u16(uint16_t(format)) + u16(uint16_t(channels)) + u32(uint32_t(rate)) +
                    u32(uint32_t(rate * channels * bits / 8)) + u16(uint16_t(channels * bits / 8)) +
                    u16(uint16_t(bits));
  std::string body = "WAVE" + fmt + (withData ? "data" + u32(uint32_t(data.size())) + std::string(data) : "");
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

// Records what the system asks of its backend.
struct RecordingBackend : AudioBackend {
  std::vector<std::string>* log;
  explicit RecordingBackend(std::vector<std::string>* l) : log(l) {}
  void Start(uint64_t, const AudioClip& clip, float, bool loop, float) override {
    log->push_back("start " + clip.name + (loop ? " loop" : ""));
  }
  void Stop(uint64_t) override { log->push_back("stop"); }
  void SetVolume(uint64_t, float v) override { log->push_back("volume " + std::to_string(int(v * 100))); }
  void SetPaused(uint64_t, bool p) override { log->push_back(p ? "pause" : "resume"); }
  void SetGlobalPause(bool p) override { log->push_back(p ? "global pause" : "global resume"); }
};

class AudioSources : public RuntimeTest {
 protected:
  AudioSource* Source(const std::string& clip, bool loop = false) {
    LoadScene(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" + clip +
              R"(", "playOnStart": false, "loop": )" + (loop ? "true" : "false") + "}]}]}");
    return Get<AudioSource>("Speaker");
  }
  // Puts a recording backend in, and returns its log of calls. The log outlives the runtime: the
  // backend still hears the sources stopped as the runtime goes.
  std::vector<std::string>& RecordCalls() {
    static std::vector<std::string> calls;
    calls.clear();
    Rt().GetSystem<AudioSystem>()->SetBackend(std::make_unique<RecordingBackend>(&calls));
    return calls;
  }
};

TEST_F(AudioSources, ASourceStopsAtTheEndOfItsClipInRealTime) {
  AudioSource* s = Source("sound:heartbeat");
  const AudioClip* clip = LoadAudioClip("heartbeat");
  ASSERT_NE(clip, nullptr);
  float length = clip->Length();
  ASSERT_GT(length, 0.5f);
  Time::SetTimeScale(0);  // sound keeps real time
  s->Play();
  int frames = int(length * 60);
  Frames(frames - 1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), float(frames - 1) / 60, 1e-3f);
  Frames(2);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0);
}

TEST_F(AudioSources, ALoopingSourceWrapsAndTheGlobalPauseHoldsAndResumesIt) {
  AudioSource* s = Source("sound:click", true);
  float length = LoadAudioClip("click")->Length();
  s->Play();
  s->PlayOneShot(SoundAsset{"heartbeat"});
  Frames(int(length * 60 * 2.5f));
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_LT(s->Time(), length);
  float held = s->Time();
  AudioListener::SetPause(true);
  Frames(600);
  EXPECT_TRUE(s->IsPlaying()) << "paused, not stopped";
  EXPECT_EQ(s->Time(), held);
  EXPECT_EQ(s->OneShotsPlaying(), 1);
  AudioListener::SetPause(false);
  Frames(60);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->OneShotsPlaying(), 0) << "the one-shot ran out once resumed";
  EXPECT_EQ(s->PlayCount(), 2);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSources, TheBackendFollowsSourcesAndThePause) {
  std::vector<std::string>& calls = RecordCalls();
  AudioSource* s = Source("sound:click");
  s->Play();
  s->volume = 0.5f;
  AudioListener::SetPause(true);
  Frames(1);
  AudioListener::SetPause(false);
  Frames(10);  // the clip ends
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start click", "global pause", "volume 50", "global resume", "stop"}));
  // Disabled sources refuse to play rather than play unheard.
  s->SetEnabled(false);
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(Log::CapturedContains("cannot play while the source is disabled"));
}

// A frame walks only the sources that sound; one that fell silent must be walked again once it
// plays, whichever way it starts, and a disabled one must leave the walk.
TEST_F(AudioSources, ASilentSourceIsFollowedAgainOnceItPlays) {
  std::vector<std::string>& calls = RecordCalls();
  AudioSource* s = Source("sound:click");
  s->Play();
  Frames(30);  // the clip ends: the source is silent
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  s->volume = 0.25f;
  Frames(1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_GT(s->Time(), 0) << "advanced again";
  Frames(30);
  EXPECT_FALSE(s->IsPlaying());
  s->PlayOneShot(SoundAsset{"click"});
  EXPECT_EQ(s->OneShotsPlaying(), 1);
  Frames(30);
  EXPECT_EQ(s->OneShotsPlaying(), 0) << "the one-shot ran out";
  EXPECT_EQ(calls, (std::vector<std::string>{"start click", "stop", "start click", "volume 25", "stop",
                                             "start click"}));
  s->Play();
  s->SetEnabled(false);  // stops it and takes it out of the walk
  Frames(2);
  s->SetEnabled(true);
  s->Play();
  Frames(1);
  EXPECT_GT(s->Time(), 0);
  s->Stop();  // while `calls`, which the backend writes to, is still there
}

TEST_F(AudioSources, PlayOnStartAndBadClipsAreReportedOnce) {
  LoadScene(
      R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "sound:menu_loop", "loop": true}]}]})");
  EXPECT_TRUE(Get<AudioSource>("Music")->IsPlaying());
  EXPECT_EQ(LoadAudioClip("no_such_sound"), nullptr);
  EXPECT_EQ(LoadAudioClip("no_such_sound"), nullptr);
  int lines = 0;
  for (const LogLine& l : Log::Captured()) lines += l.text.find("no_such_sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(LoadAudioClip("../sprites/white"), nullptr);
}

TEST(WavFiles, DecodeChecksTheirStructure) {
  std::string twoFrames16 = std::string("\x00\x40\x00\xc0", 4);
  struct Case {
    std::string name, bytes, error;
  };
  std::vector<Case> cases = {
      {"not riff", "hello world, not a wave file", "not a RIFF/WAVE file"},
      {"no data", Wav(1, 1, 22050, 16, "", false), "no data chunk"},
      {"compressed", Wav(2, 1, 22050, 16, twoFrames16), "unsupported sample format 2"},
      {"surround", Wav(1, 6, 22050, 16, std::string(12, '\0')), "6 channels"},
      {"odd rate", Wav(1, 1, 100, 16, twoFrames16), "sample rate 100"},
      {"half frame", Wav(1, 2, 22050, 16, twoFrames16.substr(0, 3)), "inside a sample frame"},
      {"cut short", Wav(1, 1, 22050, 16, twoFrames16).substr(0, 46), "runs past the end"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes, c.name, error).has_value()) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  auto eight = DecodeWav(Wav(1, 2, 8000, 8, std::string("\x80\xff\x00\x80", 4)), "eight", error);
  ASSERT_TRUE(eight.has_value()) << error;
  EXPECT_EQ(eight->FrameCount(), 2u);
  EXPECT_EQ(eight->samples, (std::vector<int16_t>{0, 127 << 8, -32768, 0}));
  auto sixteen = DecodeWav(Wav(1, 1, 22050, 16, twoFrames16), "sixteen", error);
  ASSERT_TRUE(sixteen.has_value());
  EXPECT_EQ(sixteen->samples, (std::vector<int16_t>{0x4000, int16_t(0xc000)}));
}
}  // namespace
