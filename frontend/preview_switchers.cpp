/*
 * Shows one of four hats or glasses on a display model. Each button handler calls its class's Show
 * with 1 to 4, or 0 for none, and Show hands the four references to ShowOneOfFour as an array.
 * Every piece's flag is set on each call, so no earlier choice has to be remembered.
 */
#include "frontend/preview_switchers.h"

void ShowOneOfFour(const Ref<GameObject> (&pieces)[4], int chosen) {
  // With `chosen` 3, pieces[2] is shown and the rest hidden; 0 matches no piece.
  for (int i = 1; i <= 4; ++i) pieces[i - 1]->SetActive(i == chosen);
}

void HatsController::Show(int chosen) {
  const Ref<GameObject> hats[4] = {Hat1, Hat2, Hat3, Hat4};
  ShowOneOfFour(hats, chosen);
}

void HatsController::Describe(ClassInfo<HatsController>& c) {
  c.Inherit<Behaviour>()
      .Field("Hat1", &HatsController::Hat1)
      .Field("Hat2", &HatsController::Hat2)
      .Field("Hat3", &HatsController::Hat3)
      .Field("Hat4", &HatsController::Hat4)
      .Op("OnClickOne", &HatsController::OnClickOne)
      .Op("OnClickTwo", &HatsController::OnClickTwo)
      .Op("OnClickThree", &HatsController::OnClickThree)
      .Op("OnClickFour", &HatsController::OnClickFour)
      .Op("None", &HatsController::None);
}
REGISTER_CLASS(HatsController);

void ShadesController::Show(int chosen) {
  // The order in the array ties button to piece: OnClickTwo passes 2 and so reaches Shades2.
  const Ref<GameObject> shades[4] = {Shades1, Shades2, Shades3, Shades4};
  ShowOneOfFour(shades, chosen);
}

void ShadesController::Describe(ClassInfo<ShadesController>& c) {
  c.Inherit<Behaviour>()
      .Field("Shades1", &ShadesController::Shades1)
      .Field("Shades2", &ShadesController::Shades2)
      .Field("Shades3", &ShadesController::Shades3)
      .Field("Shades4", &ShadesController::Shades4)
      .Op("OnClickOne", &ShadesController::OnClickOne)
      .Op("OnClickTwo", &ShadesController::OnClickTwo)
      .Op("OnClickThree", &ShadesController::OnClickThree)
      .Op("OnClickFour", &ShadesController::OnClickFour)
      .Op("None", &ShadesController::None);
}
REGISTER_CLASS(ShadesController);
