// The menus are heard: the boot screen and the menu play a long piece of music that loops without
// a seam, and every button answers with a click.
#include <algorithm>
#include <cstdlib>

#include "frontend/menu_system.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"

class MenuSounds : public RuntimeTest {};

// A seam is heard as a jump between the last sample and the first one; inside the piece such jumps
// are rare, so the one at the seam must be no larger than what 99 of 100 steps of the piece make.
TEST_F(MenuSounds, MusicPiecesLastHalfAMinuteAndLoopWithoutASeam) {
  for (const char* name : {"menu_loop", "gameplay_loop"}) {
    SCOPED_TRACE(name);
    const AudioClip* clip = LoadAudioClip(name);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), 30.0f);
    const std::vector<int16_t>& s = clip->samples;
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    int p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(int(s.front()) - int(s.back())), p99);
  }
}

TEST_F(MenuSounds, BootAndMenuPlayMusicAndEveryButtonClicks) {
  for (const char* scene : {"Boot", "MenuScene"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(Rt().LoadSceneNow(scene).Error(), "");
    Frames(1);
    AudioSource& music = *Get<AudioSource>("Sounds/Music");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.ClipName(), "menu_loop");
    AudioSource& click = *Get<AudioSource>("Sounds/Click");
    int buttons = 0;
    for (const auto& object : Rt().ActiveScene()->Objects()) {
      Button* button = object->GetComponent<Button>();
      if (!button) continue;
      ++buttons;
      bool clicks = false;
      for (const EventCall& call : button->onClick.Calls())
        clicks |= call.operation == "Play" && call.target.Get() == &click;
      EXPECT_TRUE(clicks) << object->Path();
    }
    EXPECT_GT(buttons, 0);
  }
  // Pressed for real, the click sounds; the music toggle then silences it all (one shared pause).
  MenuSystem& menu = *MenuSystem::instance;
  AudioSource& click = *Get<AudioSource>("Sounds/Click");
  int before = click.PlayCount();
  menu.MenuPanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(Rt().GetSystem<UiSystem>()->Click(*Find("Canvas/MenuPanel/Settings")).Error(), "");
  EXPECT_EQ(click.PlayCount(), before + 1);
  menu.OnClicMusic();
  EXPECT_TRUE(AudioListener::Pause());
}
