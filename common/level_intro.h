// LevelIntro: whether the level is still introducing itself: its objective typed over a screen
// whose gameplay controls are off. Enemies hold off while it is, so that nobody is hurt before the
// player can answer. The level set-up implements it; readers find it with
// SceneLookup::FindBeside<LevelIntro>.
#pragma once

class LevelIntro {
 public:
  virtual bool IntroShowing() const = 0;

 protected:
  ~LevelIntro() = default;
};
