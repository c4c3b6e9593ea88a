// Reading asset names of rendering data (materials, scene settings) against the content folder of
// the running runtime. Shared by the material loader and the rendering system.
#pragma once

#include <string>

#include "platform/rendering.h"

// Reads "material:NAME" from `j`, checking that the file exists. False with `error`.
bool ReadMaterialName(MaterialAsset& out, const Json& j, std::string& error);
