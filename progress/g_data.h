// GData: the one cross-scene holder of both level series' progress, saved to and loaded from the
// save file through SaveSystem. The first GData of a run keeps itself across scene loads; later
// ones destroy their object.
#pragma once

#include "platform/component.h"
#include "platform/per_run.h"
#include "platform/ref.h"

class GData : public Behaviour {
 public:
  // The live instance; empty before the first GData is created in a run.
  static inline SingletonSlot<GData> Instance;

  int OpenWorld_Level = 10;      // levels in the open-world series (its wrap-around point)
  int Career_Level = 10;         // levels in the career series (its wrap-around point)
  int Coins = 0;                 // kept in the save file only
  int Gems = 0;                  // kept in the save file only
  int Open_Current_Level = 1;    // open-world level the series continues at, 1-based
  int Career_Current_Level = 1;  // career frontier: the highest open career level, 1-based
  int Current_Player = 0;        // kept in the save file only
  bool ResetOldData = false;     // designer switch: reset the progress and save at creation

  // Singleton rule, then the reset rule (also for a duplicate that is being destroyed).
  void OnCreate() override;

  // Writes the save file from these fields; logs "Your Game data is saved" once it is written.
  void SavaGameData();
  // Copies the save file's seven values into these fields; when there is no valid file the
  // fields keep their values.
  void LoadGameData();
  // Takes the reset values (levels 1, series of 10, the rest 0) and writes the save file.
  void ResetSavedata();
  // Sets Open_Current_Level to 3 and writes the save file.
  void ChaneData();

  static void Describe(ClassInfo<GData>& c);

 private:
  void TakeResetValues();
};
