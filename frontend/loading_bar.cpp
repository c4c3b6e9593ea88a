/*
 * Advances a bar by frame time, so its speed does not depend on the frame rate.
 */
#include "frontend/loading_bar.h"

#include <cmath>
#include <string>

void FillLoadingBar(Image& bar, float ratePerSecond, Text* percentage) {
  if (bar.FillAmount() <= 1) bar.SetFillAmount(bar.FillAmount() + ratePerSecond * Time::DeltaTime());
  // Cut, not rounded: a fill of 0.999 shows "99%".
  if (percentage) percentage->text = std::to_string(int(std::trunc(bar.FillAmount() * 100))) + "%";
}

Sequence WaitThreeSeconds() { co_await Wait(3.0f); }
