// The mixer backend on SDL's dummy device: voices on channels, each voice's pause, the game's
// global pause and the app's background pause held apart, stops, and more voices than channels.
#include <fstream>

#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/window/window_fixture.h"

namespace {
AudioClip Silence(float seconds, int channels = 1) {
  AudioClip clip;
  clip.name = "silence";
  clip.sampleRate = 22050;
  clip.channels = channels;
  clip.samples.assign(size_t(seconds * 22050) * size_t(channels), 0);
  return clip;
}
}  // namespace

class Mixer : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    mixer = Window().Mixer();
    ASSERT_NE(mixer, nullptr) << "no mixer on the dummy audio device";
  }
  MixerAudioBackend* mixer = nullptr;
  AudioClip clip = Silence(10);
};

TEST_F(Mixer, PausesStackWithoutLosingOneAnother) {
  mixer->Start(1, clip, 1, false, 0);
  mixer->Start(2, clip, 1, true, 0);
  EXPECT_TRUE(mixer->IsVoicePlaying(1));
  EXPECT_TRUE(mixer->IsVoicePlaying(2));
  EXPECT_FALSE(mixer->IsVoiceHeld(1));

  mixer->SetPaused(1, true);  // the source's own pause
  EXPECT_TRUE(mixer->IsVoiceHeld(1));
  EXPECT_FALSE(mixer->IsVoiceHeld(2));

  for (bool app : {false, true}) {
    SCOPED_TRACE(app ? "app in the background" : "global pause");
    if (app)
      mixer->SetAppPaused(true);
    else
      mixer->SetGlobalPause(true);
    EXPECT_TRUE(mixer->IsVoiceHeld(1));
    EXPECT_TRUE(mixer->IsVoiceHeld(2));
    if (app)
      mixer->SetAppPaused(false);
    else
      mixer->SetGlobalPause(false);
    EXPECT_TRUE(mixer->IsVoiceHeld(1));  // still held by its own pause
    EXPECT_FALSE(mixer->IsVoiceHeld(2));
  }
  // The game pauses while the app is away; coming back keeps the game's pause.
  mixer->SetAppPaused(true);
  mixer->SetGlobalPause(true);
  mixer->SetAppPaused(false);
  EXPECT_TRUE(mixer->IsVoiceHeld(2));
  mixer->SetGlobalPause(false);
  EXPECT_FALSE(mixer->IsVoiceHeld(2));

  mixer->Stop(1);
  mixer->Stop(2);
  EXPECT_FALSE(mixer->IsVoicePlaying(1));
  EXPECT_FALSE(mixer->IsVoicePlaying(2));
}

TEST_F(Mixer, StartsPartWayAndPastTheEnd) {
  AudioClip stereo = Silence(10, 2);
  mixer->Start(1, stereo, 0.5f, false, 4);
  EXPECT_TRUE(mixer->IsVoicePlaying(1));
  mixer->Start(2, stereo, 0.5f, false, 11);  // already over: nothing to play
  EXPECT_FALSE(mixer->IsVoicePlaying(2));
  mixer->Start(1, stereo, 0.5f, false, 0);  // a restart replaces the voice's sound
  EXPECT_TRUE(mixer->IsVoicePlaying(1));
  mixer->Stop(1);
  EXPECT_FALSE(mixer->IsVoicePlaying(1));
}

TEST_F(Mixer, MoreVoicesThanChannelsAllPlay) {
  int channels = mixer->ChannelCount();
  for (uint64_t v = 1; v <= uint64_t(channels) + 8; ++v) mixer->Start(v, clip, 1, false, 0);
  EXPECT_GT(mixer->ChannelCount(), channels);
  for (uint64_t v = 1; v <= uint64_t(channels) + 8; ++v) EXPECT_TRUE(mixer->IsVoicePlaying(v)) << v;
  for (uint64_t v = 1; v <= uint64_t(channels) + 8; ++v) mixer->Stop(v);
}

namespace {
// A content folder with one sound: two seconds of 16-bit mono silence.
class MixerScene : public WindowTest {
 protected:
  std::filesystem::path ContentDir() const override {
    static TempFolder folder = [] {
      TempFolder f;
      std::filesystem::create_directories(f.path / "sounds");
      std::ofstream(f.path / "build.json") << R"({"scenes": []})";
      std::ofstream wav(f.path / "sounds" / "hum.wav", std::ios::binary);
      auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
      auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
      const uint32_t rate = 22050, bytes = rate * 2 * 2;
      wav.write("RIFF", 4), u32(36 + bytes), wav.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
          u32(rate * 2), u16(2), u16(16), wav.write("data", 4), u32(bytes);
      std::string silence(bytes, '\0');
      wav.write(silence.data(), std::streamsize(silence.size()));
      return f;
    }();
    return folder.path;
  }
  // Voices are numbered from 1 by the audio system; a scene's first few are enough here.
  int VoicesPlaying(bool held) {
    int n = 0;
    for (uint64_t v = 1; v < 32; ++v)
      n += Window().Mixer()->IsVoicePlaying(v) && Window().Mixer()->IsVoiceHeld(v) == held;
    return n;
  }
};
}  // namespace

TEST_F(MixerScene, SourcesPlayOnTheMixerAndHoldUnderTheListenersPause) {
  ASSERT_NE(Window().Mixer(), nullptr);
  LoadScene(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sound:hum", "loop": true}]},
    {"name": "Effects", "components": [{"type": "AudioSource", "playOnStart": false}]}]})");
  Draw(1);
  EXPECT_EQ(VoicesPlaying(false), 1);
  Get<AudioSource>("Effects")->PlayOneShot(SoundAsset{"hum"});
  Draw(1);
  EXPECT_EQ(VoicesPlaying(false), 2);

  AudioListener::SetPause(true);
  Draw(1);
  EXPECT_EQ(VoicesPlaying(false), 0);
  EXPECT_EQ(VoicesPlaying(true), 2);
  AudioListener::SetPause(false);
  Draw(1);
  EXPECT_EQ(VoicesPlaying(false), 2);

  Get<AudioSource>("Music")->Stop();
  Get<AudioSource>("Effects")->Stop();
  Draw(1);
  EXPECT_EQ(VoicesPlaying(false) + VoicesPlaying(true), 0);
}
