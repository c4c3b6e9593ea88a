// Reading asset files from the running runtime's content folder, for the asset loaders (textures,
// meshes, materials, sounds). Names are checked so that no name reaches outside its folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ContentFiles {
// Whether `name` is a plain asset name: not empty, no "..", no leading '/', no '\\' or NUL.
bool IsSafeName(std::string_view name);
// The bytes of content/FOLDER/NAME+EXTENSION, at most `maxBytes`; nullopt with `error` set when
// there is no runtime, the name is unsafe, the file is absent or unreadable, or it is too large.
std::optional<std::string> Read(std::string_view folder, std::string_view name, std::string_view extension,
                                size_t maxBytes, std::string& error);
}  // namespace ContentFiles
