/*
 * Reads and writes files by plain name inside one data folder. PathOf is the gate for names: it
 * refuses those that could lead out of the folder and asks DataFolder, which picks the override or
 * the default and creates it if needed. WriteAtomically fills a temporary file beside the target
 * and renames it over the old one, so a failure before that leaves the old content. A crash can
 * leave such a temporary behind, which RemoveLeftoverTemporaries deletes. Failures are logged here
 * and mostly returned as false or nullopt.
 */
#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include "platform/base/log.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTag = "Files";
// Reserved: IsPlainName refuses names that begin with it, so the cleanup cannot hit a file written
// through these functions.
constexpr std::string_view kTemporaryPrefix = ".tmp-";
constexpr std::string_view kGameFolder = "citybrawl";

// The override set by SetDataFolder; empty means the default folder.
fs::path& FolderOverride() {
  static fs::path folder;
  return folder;
}

std::string ErrnoText(int error) { return std::strerror(error); }

void Fail(std::string_view name, std::string_view what, int error) {
  std::string message(what);
  message.append(" '").append(name).append("'");
  if (error != 0) message.append(": ").append(ErrnoText(error));
  Log::Error(kTag, message);
}

// Stricter than a path check needs to be: "a..b" fails too. A NUL is refused because it would cut
// the path short in c_str().
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (name == ".") return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix) return false;
  return true;
}

// Tries $XDG_DATA_HOME, then $HOME, then the temporary folder; HOME=/home/me gives
// /home/me/.local/share/citybrawl. Nothing is cached, so a change of environment moves the folder.
fs::path DefaultFolder() {
  // XDG says a relative $XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / kGameFolder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share" / kGameFolder;
  std::error_code ec;
  fs::path fallback = fs::temp_directory_path(ec);
  if (ec) fallback = "/tmp";
  Log::Warning(kTag,
               "neither XDG_DATA_HOME nor HOME is set; keeping data in " + (fallback / kGameFolder).string());
  return fallback / kGameFolder;
}

// Writes all of `bytes`, riding out short writes and signals.
bool WriteFully(int fd, std::string_view bytes, int& error) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    // After a short write the rest goes out in the next round: 60 of 100 bytes written leaves 40.
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Some file systems cannot flush a directory and say so with EINVAL; the rename is then as
// durable as that file system makes it, which is not an error of ours.
bool FlushFolder(const fs::path& folder, int& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved before close(), which may overwrite errno.
  if (!ok) error = errno;
  ::close(fd);
  return ok;
}

std::string RandomSuffix() {
  // Seeded once per process; the process id helps keep two processes apart even where
  // random_device repeats its values.
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix(10, '0');
  for (char& c : suffix) c = kDigits[generator() % (sizeof(kDigits) - 1)];
  return suffix;
}

// Creates a fresh temporary file beside `name`; O_EXCL so that it is never one that already exists
// (a leftover, or a file someone planted under that name).
int CreateTemporary(const fs::path& folder, std::string_view name, fs::path& temporary, int& error) {
  // Only a name clash is worth another try; other errors return at once. The file lies in the
  // target's folder because rename() cannot cross file systems.
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = folder / (std::string(kTemporaryPrefix) + std::string(name) + "-" + RandomSuffix());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  return -1;
}
}  // namespace

namespace Files {

fs::path DataFolder() {
  fs::path folder = FolderOverride().empty() ? DefaultFolder() : FolderOverride();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    // The path is returned even so, and the caller's own open then fails.
    if (ec) Log::Error(kTag, "cannot create the data folder " + folder.string() + ": " + ec.message());
  }
  return folder;
}

void SetDataFolder(const fs::path& dir) {
  if (dir.empty()) {
    FolderOverride().clear();
    return;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  // Made absolute so that a later change of the working directory does not move the folder; if
  // that fails, the path is kept as given.
  FolderOverride() = ec ? dir : absolute.lexically_normal();
}

std::optional<fs::path> PathOf(std::string_view name) {
  if (!IsPlainName(name)) {
    Log::Error(kTag, "refused '" + std::string(name) + "': not a plain file name inside the data folder");
    return std::nullopt;
  }
  return DataFolder() / fs::path(std::string(name));
}

bool Exists(std::string_view name) {
  std::optional<fs::path> path = PathOf(name);
  if (!path) return false;
  std::error_code ec;
  return fs::exists(*path, ec);
}

// Empties an existing file at once, with no way back if a later write fails; WriteAtomically keeps
// the old content instead.
bool CreateOrTruncate(std::string_view name) {
  std::optional<fs::path> path = PathOf(name);
  if (!path) return false;
  int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail(name, "cannot create", errno);
    return false;
  }
  if (::close(fd) != 0) {
    Fail(name, "cannot close", errno);
    return false;
  }
  return true;
}

std::optional<std::string> ReadAll(std::string_view name, size_t maxBytes) {
  std::optional<fs::path> path = PathOf(name);
  if (!path) return std::nullopt;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block us
  if (fd < 0) {
    Fail(name, "cannot open", errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    Fail(name, "cannot examine", error);
    return std::nullopt;
  }
  // Opening a folder for reading succeeds, so it is turned away here along with FIFOs and devices.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    Fail(name, "cannot read the non-regular file", 0);
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    Fail(name,
         "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) +
             ") to read",
         0);
    return std::nullopt;
  }
  // Read one byte past the limit so that a file growing since fstat is still caught.
  std::string content(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t got = 0;
  while (got < content.size()) {
    ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      Fail(name, "cannot read", error);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > maxBytes) {
      ::close(fd);
      Fail(name, "grew past " + std::to_string(maxBytes) + " bytes while being read", 0);
      return std::nullopt;
    }
    // A full buffer means the file grew, so make room and read on until read() returns 0. A steady
    // 100-byte file gets a buffer of 101 and does not fill it.
    if (got == content.size()) content.resize(content.size() * 2);
  }
  ::close(fd);
  content.resize(got);
  return content;
}

bool WriteAtomically(std::string_view name, std::string_view bytes) {
  std::optional<fs::path> path = PathOf(name);
  if (!path) return false;
  fs::path folder = path->parent_path();
  fs::path temporary;
  int error = 0;
  int fd = CreateTemporary(folder, name, temporary, error);
  if (fd < 0) {
    Fail(name, "cannot create a temporary file to rewrite", error);
    return false;
  }
  const char* step = nullptr;
  // Content is flushed before the rename, or a power loss could leave the name pointing at
  // incomplete data. step stays null while things go well and then keeps the first failure.
  if (!WriteFully(fd, bytes, error)) {
    step = "cannot write";
  } else if (::fsync(fd) != 0) {
    error = errno;
    step = "cannot flush";
  }
  // close() can report a delayed write error of its own, so it is checked like the rest.
  if (::close(fd) != 0 && step == nullptr) {
    error = errno;
    step = "cannot close";
  }
  // rename() swaps the file in one step, so a reader opening the name gets the old content or the
  // new, not a mix.
  if (step == nullptr && ::rename(temporary.c_str(), path->c_str()) != 0) {
    error = errno;
    step = "cannot rename the new content over";
  }
  if (step != nullptr) {
    ::unlink(temporary.c_str());
    Fail(name, std::string(step) + " (the old file is kept)", error);
    return false;
  }
  // Makes the rename itself durable. False from here differs from the earlier failures: the new
  // content is already in place, so a caller cannot take false to mean the old file remains.
  if (!FlushFolder(folder, error)) {
    // The new content is in place, but whether it outlives a power loss is unknown.
    Fail(name, "rewrote, but cannot flush the data folder after", error);
    return false;
  }
  return true;
}

// Must not run during a WriteAtomically on the same folder: it would delete the live temporary and
// the rename would fail.
void RemoveLeftoverTemporaries() {
  fs::path folder = DataFolder();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    Log::Error(kTag, "cannot list the data folder " + folder.string() + ": " + ec.message());
    return;
  }
  for (const fs::directory_entry& entry : it) {
    std::string fileName = entry.path().filename().string();
    if (fileName.rfind(kTemporaryPrefix, 0) != 0) continue;
    std::error_code kindError;
    if (!entry.is_regular_file(kindError)) continue;
    std::error_code removeError;
    // remove() returns false without an error when the file is already gone, which is not logged.
    if (!fs::remove(entry.path(), removeError) && removeError)
      Log::Error(kTag,
                 "cannot remove the leftover temporary file " + fileName + ": " + removeError.message());
  }
}

}  // namespace Files
