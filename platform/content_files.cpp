// Asset files from the content folder of the running runtime.
#include "platform/content_files.h"

#include <filesystem>
#include <fstream>

#include "platform/runtime.h"

namespace ContentFiles {

bool IsSafeName(std::string_view name) {
  // ".." is refused anywhere, so "a..b" fails as well as "../a"; a slash further in, as in
  // "props/crate", passes and reaches a subfolder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
  return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> Read(std::string_view folder, std::string_view name, std::string_view extension,
                                size_t maxBytes, std::string& error) {
  std::string file = std::string(folder) + "/" + std::string(name) + std::string(extension);
  // Only `name` is checked, so the folder and extension must be the caller's own choice.
  if (!IsSafeName(name)) {
    error = "bad asset name \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  if (!Runtime::Exists()) {
    error = file + ": no runtime, so no content folder";
    return std::nullopt;
  }
  std::filesystem::path path = Runtime::Get().Options().contentDir / file;
  std::error_code ec;
  // Given `ec`, this returns false instead of throwing, so a directory or a failed lookup is also
  // reported as no such file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = file + ": no such file in the content folder";
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = file + ": cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  // Tested before the buffer is allocated; a file of exactly `maxBytes` passes.
  if (size > maxBytes) {
    error =
        file + ": too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  // Fails when fewer bytes arrive than the size promised. An empty file succeeds and gives an
  // empty string, not nullopt.
  if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace ContentFiles
