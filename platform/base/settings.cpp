#include "platform/base/settings.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

#include "platform/base/log.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTag = "Settings";

// Keys compare with SQLite's default BINARY collation, which is what makes them case-sensitive.
// The value column has no declared type so that each row keeps the kind it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// Owns a statement for one look-up, resetting it for the next use on every way out.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a pragma or statement and returns its first column of the first row (empty if none).
bool ExecFirst(sqlite3* db, const char* sql, std::string& firstValue, std::string& problem) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) problem = std::string(sql) + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

bool IsLockProblem(sqlite3* db) {
  int code = db != nullptr ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

SettingsStore*& CurrentStore() {
  static SettingsStore* store = nullptr;
  return store;
}

SettingsStore* StoreOrComplain(std::string_view operation, std::string_view key) {
  SettingsStore* store = CurrentStore();
  if (store == nullptr)
    Log::Error(kTag, std::string(operation) + "(\"" + std::string(key) +
                         "\") with no store in use; answering the default and storing nothing");
  return store;
}
}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  std::string problem;
  if (OpenChecked(problem)) return;
  bool locked = IsLockProblem(db_);
  Close();
  if (locked) {
    // Another process holds the file: it is not damaged, so it must not be moved aside.
    Log::Error(kTag, file_.string() + " is in use by another process (" + problem +
                         "); keeping settings in memory for this run");
  } else if (MoveAside()) {
    Log::Error(kTag, file_.string() + " cannot be used (" + problem + "); moved aside to " + file_.string() +
                         ".corrupt and starting a fresh store");
    std::string retryProblem;
    if (OpenChecked(retryProblem)) return;
    Close();
    Log::Error(kTag, "cannot create a fresh store at " + file_.string() + " (" + retryProblem +
                         "); keeping settings in memory for this run");
  } else {
    Log::Error(kTag, "cannot use or replace " + file_.string() + " (" + problem +
                         "); keeping settings in memory for this run");
  }
  persistent_ = false;
  std::string memoryProblem;
  if (!OpenChecked(memoryProblem)) {
    // Only an out-of-memory condition gets here; every call then answers its default.
    Close();
    Log::Error(kTag, "cannot open even an in-memory store: " + memoryProblem);
  }
}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::OpenChecked(std::string& problem) {
  std::string where = persistent_ ? file_.string() : std::string(":memory:");
  int rc = sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  std::string value;
  // WAL with synchronous FULL syncs the log at every commit: a commit that returned survives a
  // power loss, not only a killed process. The journal mode query is also the first read of the
  // file, so a file that is no database fails here.
  if (persistent_ && !ExecFirst(db_, "PRAGMA journal_mode = WAL", value, problem)) return false;
  if (!ExecFirst(db_, "PRAGMA synchronous = FULL", value, problem)) return false;
  if (!ExecFirst(db_, "PRAGMA quick_check", value, problem)) return false;
  if (value != "ok") {
    problem = "integrity check: " + value;
    return false;
  }
  if (!ExecFirst(db_, kSchema, value, problem)) return false;
  for (auto [sql, statement] : {std::pair{kSelect, &select_}, {kUpsert, &upsert_}, {kDelete, &remove_}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      problem = std::string(sql) + ": " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

void SettingsStore::Close() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::MoveAside() {
  std::error_code ec;
  fs::path aside = file_;
  aside += ".corrupt";
  if (!fs::exists(fs::symlink_status(file_, ec))) return false;
  // rename() cannot replace a non-empty folder, so an older copy set aside goes first.
  fs::remove_all(aside, ec);
  fs::rename(file_, aside, ec);
  if (ec) return false;
  // The write-ahead log and journal travel with the file so the copy stays readable as it was;
  // the shared-memory index is only a cache of the log and is dropped.
  for (const char* sidecar : {"-wal", "-journal"}) {
    fs::path from = file_;
    from += sidecar;
    fs::path to = aside;
    to += sidecar;
    fs::remove(to, ec);
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
  fs::path shm = file_;
  shm += "-shm";
  fs::remove(shm, ec);
  return true;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  if (select_ == nullptr) return defaultValue;
  StatementUse use(select_);
  BindText(select_, 1, key);
  if (sqlite3_step(select_) != SQLITE_ROW || sqlite3_column_type(select_, 0) != SQLITE_INTEGER)
    return defaultValue;
  sqlite3_int64 value = sqlite3_column_int64(select_, 0);
  // Only this class writes the file, but an edited file must not wrap around silently.
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

bool SettingsStore::HasKey(std::string_view key) {
  if (select_ == nullptr) return false;
  StatementUse use(select_);
  BindText(select_, 1, key);
  return sqlite3_step(select_) == SQLITE_ROW;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  if (select_ == nullptr) return std::string(defaultValue);
  StatementUse use(select_);
  BindText(select_, 1, key);
  if (sqlite3_step(select_) != SQLITE_ROW || sqlite3_column_type(select_, 0) != SQLITE_TEXT)
    return std::string(defaultValue);
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
  if (text == nullptr) return std::string();
  int bytes = sqlite3_column_bytes(select_, 0);
  return std::string(text, static_cast<size_t>(bytes));
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  if (upsert_ == nullptr) return false;
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, value);
  return Write(key, upsert_);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (upsert_ == nullptr) return false;
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, value);
  return Write(key, upsert_);
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (remove_ == nullptr) return false;
  StatementUse use(remove_);
  BindText(remove_, 1, key);
  return Write(key, remove_);
}

// Outside a transaction every statement commits on its own, so a finished step is a commit.
bool SettingsStore::Write(std::string_view key, sqlite3_stmt* statement) {
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  Log::Error(kTag,
             "cannot store \"" + std::string(key) + "\" in " + file_.string() + ": " + sqlite3_errmsg(db_));
  return false;
}

namespace Settings {
void Use(SettingsStore* store) { CurrentStore() = store; }
SettingsStore* Current() { return CurrentStore(); }

int GetInt(std::string_view key, int defaultValue) {
  SettingsStore* store = StoreOrComplain("GetInt", key);
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}
void SetInt(std::string_view key, int value) {
  if (SettingsStore* store = StoreOrComplain("SetInt", key)) store->SetInt(key, value);
}
bool HasKey(std::string_view key) {
  SettingsStore* store = StoreOrComplain("HasKey", key);
  return store != nullptr && store->HasKey(key);
}
void SetString(std::string_view key, std::string_view value) {
  if (SettingsStore* store = StoreOrComplain("SetString", key)) store->SetString(key, value);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
  SettingsStore* store = StoreOrComplain("GetString", key);
  return store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
}
void DeleteKey(std::string_view key) {
  if (SettingsStore* store = StoreOrComplain("DeleteKey", key)) store->DeleteKey(key);
}
}  // namespace Settings
