// The rule every loading screen's bar follows, and the short wait the bars that only fill keep
// running. The screens themselves are startLoading, LoadingScene, Loading and GameLoading.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

// The bar rule: while the fill is at most 1, add `ratePerSecond` x the frame time (the image keeps
// it within 0..1); then, when `percentage` is given, show the fill x 100 cut to a whole number and "%".
void FillLoadingBar(Image& bar, float ratePerSecond, Text* percentage);

// Three seconds of scaled time, and nothing after: the bars that only fill start it and leave it.
Sequence WaitThreeSeconds();
