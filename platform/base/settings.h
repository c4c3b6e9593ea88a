// The persistent key-value store of settings and progress: 32-bit integers and texts under
// case-sensitive string keys, kept in one SQLite database in the data folder.
//
// Every write is committed before it returns, with a journal and sync mode (WAL, synchronous FULL)
// that keep committed writes across a killed process and a power loss. Keys and values only ever
// reach SQL as bound parameters, so any text is stored verbatim. Opening checks the database; one
// that cannot be opened or is damaged is moved aside to "<file>.corrupt" (one error line) and a
// fresh store takes its place. If not even a fresh file can be made, the store lives in memory for
// the run (one more error line), so the game always has a working store.
//
// The game reaches the store through the Settings facade below; the runtime owns the store.
// All on the main thread; nothing here locks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SettingsStore {
 public:
  // The file name the runtime uses inside the data folder.
  static constexpr const char* kDefaultFileName = "settings.db";

  // Opens (or creates) the store at `file`, creating missing parent folders.
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The integer under `key`; `defaultValue` when the key is absent or holds a text.
  int GetInt(std::string_view key, int defaultValue = 0);
  // Stores `value` under `key`, replacing any value. True once committed; false (one error line)
  // when the database refused the write, which then left the old value in place.
  bool SetInt(std::string_view key, int value);
  // Whether `key` holds a value of either kind.
  bool HasKey(std::string_view key);
  // Stores the text `value` (any bytes) under `key`. Same commit rule as SetInt.
  bool SetString(std::string_view key, std::string_view value);
  // The text under `key`; `defaultValue` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // Removes `key` (absent keys are fine). Same commit rule as SetInt.
  bool DeleteKey(std::string_view key);

  // The database file; for a store that fell back to memory, the file it failed to open.
  const std::filesystem::path& File() const { return file_; }
  // False when the store fell back to memory and nothing written will outlive the run.
  bool IsPersistent() const { return persistent_; }

 private:
  bool OpenChecked(std::string& problem);
  void Close();
  // Renames the file (and its log) to "<file>.corrupt"; false when there was none or it stayed.
  bool MoveAside();
  bool Write(std::string_view key, sqlite3_stmt* statement);

  std::filesystem::path file_;
  bool persistent_ = true;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

// The game's way to the store in use. The runtime opens a SettingsStore and passes it to Use();
// until then (or after Use(nullptr)) every call logs one error line and answers its default.
namespace Settings {
void Use(SettingsStore* store);
SettingsStore* Current();
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void DeleteKey(std::string_view key);
}  // namespace Settings
