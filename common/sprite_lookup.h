// Picking one sprite from a designer-set list, such as the on/off pair of a toggle button.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/texture.h"

// Element `index` of a designer-set sprite list; an empty sprite (and one error line naming
// `what`) when the list is too short, so a half-filled list never reads past its end.
SpriteAsset SpriteAt(const std::vector<SpriteAsset>& sprites, size_t index, const char* what);
