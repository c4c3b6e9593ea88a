// The persistent key-value store of settings and progress: 32-bit integers and texts under
// case-sensitive string keys, kept in one SQLite database in the data folder.
//
// Every write is committed before it returns, with a journal and sync mode (WAL, synchronous FULL)
// that keep committed writes across a killed process and a power loss. The values are read once
// at opening and kept in memory, so reading a key makes no system call; each write goes through
// to the database first and reaches the copy in memory only once committed, so a value read back
// is always the last one committed. Keys and values only ever reach SQL as bound parameters, so
// any text is stored verbatim.
//
// Opening tells damage from trouble:
//  - a damaged file (SQLite finds it corrupt or no database, its integrity check fails, or it is
//    shorter than its header says while no write-ahead log or journal stands beside it) is moved
//    aside to "<file>.corrupt-N" (the first free N, so earlier copies are kept) with one error
//    line, and a fresh store takes its place;
//  - any other failure (an input/output error, a full disk, a permission, another process holding
//    it) leaves the file where it is: the store lives in memory for the run, one error line says
//    so, and the next start tries the file again.
// The game reaches the store through the Settings facade below; the runtime owns the store.
// All on the main thread; nothing here locks.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SettingsStore {
 public:
  // The file name the runtime uses inside the data folder.
  static constexpr const char* kDefaultFileName = "settings.db";

  // Opens (or creates) the store at `file`, creating missing parent folders. `vfs` names the
  // SQLite file layer to go through (nullptr: the system's); fault tests pass one of their own.
  explicit SettingsStore(std::filesystem::path file, const char* vfs = nullptr);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The integer under `key`; `defaultValue` when the key is absent or holds a text.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Stores `value` under `key`, replacing any value. True once committed; false when the database
  // refused the write, which then left the old value in place. A failed write logs one error
  // line; further failures stay quiet until a write succeeds again (a full disk would otherwise
  // log every frame).
  bool SetInt(std::string_view key, int value);
  // Whether `key` holds a value of either kind.
  bool HasKey(std::string_view key) const;
  // Stores the text `value` (any bytes) under `key`. Same commit rule as SetInt.
  bool SetString(std::string_view key, std::string_view value);
  // The text under `key`; `defaultValue` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Removes `key` (absent keys are fine). Same commit rule as SetInt.
  bool DeleteKey(std::string_view key);

  // The database file; for a store that fell back to memory, the file it failed to open.
  const std::filesystem::path& File() const { return file_; }
  // False when the store fell back to memory and nothing written will outlive the run.
  bool IsPersistent() const { return persistent_; }
  // Where a damaged file was moved at opening; empty when nothing was moved.
  const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

 private:
  // A stored value as read: an integer, a text, or a kind this class never writes.
  struct Value {
    enum class Kind { Integer, Text, Other } kind = Kind::Other;
    long long integer = 0;
    std::string text;
  };
  enum class OpenResult { Opened, Damaged, InUse, Unavailable };

  OpenResult Open(std::string& problem);
  OpenResult Fails(int code, std::string& problem, std::string what);
  bool LoadValues(std::string& problem);
  void Close();
  // Renames the file (and its log) to the first free "<file>.corrupt-N"; empty when it stayed.
  std::filesystem::path MoveAside();
  bool Write(std::string_view key, sqlite3_stmt* statement);
  void Commit(std::string_view key, const Value* value);

  std::filesystem::path file_;
  std::string vfs_;
  bool persistent_ = true;
  bool writeFailing_ = false;  // the last write failed and was logged
  std::filesystem::path movedAside_;
  std::map<std::string, Value, std::less<>> values_;
  sqlite3* db_ = nullptr;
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
