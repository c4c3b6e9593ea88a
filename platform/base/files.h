// The application's persistent data folder: where stored settings and the save file live.
// Small files are rewritten atomically, so a killed process or a full disk never leaves a torn file.
//
// The folder is, in order of preference: the one given to SetDataFolder (the command line's
// --data-dir, or the device's app storage on Android, passed in by the runtime), else
// $XDG_DATA_HOME/citybrawl/, else ~/.local/share/citybrawl/. It is created on first use.
//
// Every operation below takes a bare file name inside the folder, never a path: a name that is
// empty, holds '/', '\\' or "..", is absolute, or starts with the reserved temporary prefix ".tmp-"
// is refused with one error line (false / nullopt). Failures of the file system are reported
// the same way: one error line tagged "Files", naming the file and the reason.
// All on the main thread; nothing here locks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Files {

// The data folder, created when missing (a failure to create it is logged once per call and the
// path is still returned, so later operations fail with their own clear error).
std::filesystem::path DataFolder();

// Uses `dir` as the data folder from now on (made absolute against the current directory).
// An empty path returns to the default folder.
void SetDataFolder(const std::filesystem::path& dir);

// The full path of `name` inside the data folder, or nullopt (with one error line) when `name`
// is not a plain file name.
std::optional<std::filesystem::path> PathOf(std::string_view name);

// Whether a file of that name exists in the folder. An invalid name logs and answers false.
bool Exists(std::string_view name);

// Creates an empty file, or empties an existing one. True on success.
bool CreateOrTruncate(std::string_view name);

// The whole content of the file. Nullopt, with one error line, when the name is invalid, the file
// cannot be opened or read, or it is larger than `maxBytes` (checked before anything is read, so
// an oversized file costs no memory).
std::optional<std::string> ReadAll(std::string_view name, size_t maxBytes);

// Replaces the file's content with `bytes` so that a reader, even after a crash or power loss,
// sees either the old content whole or the new content whole: a temporary file is created
// exclusively in the same folder, written whole, flushed to the device and closed, renamed over
// the old file, and the folder is flushed. On any failure the temporary file is removed, the old
// file is left as it was, one error line is logged and the answer is false.
bool WriteAtomically(std::string_view name, std::string_view bytes);

// Removes temporary files that an interrupted WriteAtomically left behind (the runtime calls this
// once at start). Logs one line per file it could not remove.
void RemoveLeftoverTemporaries();

}  // namespace Files
