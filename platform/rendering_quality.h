// The quality level a device starts at. The first start picks one from what the device says of
// itself (its GL renderer's name and its screen size; no timing run, which would slow the first
// start and vary with the moment) and stores it under App::kQualityLevelKey; later starts and the
// quality menus read and write that key.
#pragma once

#include <string_view>

namespace RenderQuality {
// The level for a device: 0 Low, 1 Medium, 2 High. Older phone GPUs start low, recent ones and
// desktop GPUs high; software rasterisers and unknown names in the middle. Phone GPUs drive
// large screens one level lower, as fill rate is what they lack.
int ChooseLevel(std::string_view rendererName, int screenWidth, int screenHeight);
// At the window's start: the stored level when the settings store has one, else the chosen
// level, then stored. Without a settings store the level is only set for the run.
void ApplyAtStart(std::string_view rendererName, int screenWidth, int screenHeight);
}  // namespace RenderQuality
