// GameManager: the cross-scene holder of the game mode, chosen in the menu and read by the gameplay
// scene. The first GameManager of a run keeps itself across scene loads; later ones destroy their object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/per_run.h"
#include "platform/ref.h"

// Which level series is being played.
enum class GameMode { Career = 0, OpenWorld = 1 };

template <>
struct EnumNames<GameMode> {
  static std::string TypeName() { return "GameMode"; }
  static auto Values() { return std::vector<std::pair<const char*, int>>{{"Career", 0}, {"OpenWorld", 1}}; }
};

class GameManager : public Behaviour {
 public:
  // The live instance; empty before the first GameManager is created in a run.
  static inline SingletonSlot<GameManager> Instance;

  GameMode Game_Mode = GameMode::Career;  // set by the menu's mode buttons
  int SelctedLevel = 0;                   // not read

  // Singleton rule: a later GameManager destroys its own object and changes nothing.
  void OnCreate() override;
  // Replaces the current scene with the one named `MyScene` (at the end of this frame). For buttons.
  void ChangeScene(const std::string& MyScene);

  static void Describe(ClassInfo<GameManager>& c);
};
