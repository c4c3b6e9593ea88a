// instructions: types a level's instruction texts onto the screen, one character at a time, while
// the gameplay screen's canvas is off. Only career levels 1, 11 and 21 show them (9 s each); any
// other level hands the screen back 0.5 s after start.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class instructions : public Behaviour {
 public:
  std::vector<std::string> mainString;  // the texts, in order; also handed over by the level spawner
  Ref<Text> text;                       // typed into; its parent object is the instruction panel
  Ref<Canvas> gamescreen;               // gameplay screen, off while the instructions run
  Ref<GameObject> BG;                   // backdrop behind the instructions

  void Start() override;

  // Whether career level `careerLevelNo` shows its instructions.
  static bool ShowsInstructions(int careerLevelNo);

  static void Describe(ClassInfo<instructions>& c);

 private:
  Sequence Run();
  Sequence Type(std::string line);
};
