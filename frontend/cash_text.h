// Text forms of the menus' numbers: cash kept as a float prints in the general format (at most
// seven significant digits, so whole amounts up to 9,999,999 as plain digits and larger ones in
// exponent form, "1.234568E+07"), and the sprite pairs of the on/off toggles.
#pragma once

#include <string>
#include <vector>

#include "platform/texture.h"

// The general text form of `value`: "0", "100", "99.5", "1E+07".
std::string FloatText(float value);

// Element `index` of a designer-set sprite list; an empty sprite (and one error line naming
// `what`) when the list is too short, so a half-filled list never reads past its end.
SpriteAsset SpriteAt(const std::vector<SpriteAsset>& sprites, size_t index, const char* what);
