// The mixer backend on SDL's dummy device: voices on channels, each voice's pause, the game's
// global pause and the app's background pause held apart, stops, and more voices than channels.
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
    if (app) mixer->SetAppPaused(true);
    else mixer->SetGlobalPause(true);
    EXPECT_TRUE(mixer->IsVoiceHeld(1));
    EXPECT_TRUE(mixer->IsVoiceHeld(2));
    if (app) mixer->SetAppPaused(false);
    else mixer->SetGlobalPause(false);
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
