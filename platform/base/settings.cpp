// The settings store's reads (from the copy in memory) and writes (through to SQLite, then to
// the copy once committed), and the game's facade over the store in use.
#include "platform/base/settings.h"

#include <sqlite3.h>

#include <climits>

#include "platform/base/log.h"

namespace {
constexpr std::string_view kTag = "Settings";

// Resets a statement for its next use on every way out.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  // Resetting comes first: SQLite refuses new bindings on a statement that has been stepped and
  // not reset. The statement is only borrowed, never finalized here.
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // A copy's destructor would reset the statement while the first holder was still using it.
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
// makes SQLite copy the text, so the view may die before the step. Parameter indexes start at 1.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Returns a reference to the pointer so that Use can assign through it. The store is not owned:
// whoever sets it must keep it alive while it is in use.
SettingsStore*& CurrentStore() {
  static SettingsStore* store = nullptr;
  return store;
}

// Logs on every call without a store, with no limit on repeats, and returns null for the caller to
// handle.
SettingsStore* StoreOrComplain(std::string_view operation, std::string_view key) {
  SettingsStore* store = CurrentStore();
  if (store == nullptr)
    Log::Error(kTag, std::string(operation) + "(\"" + std::string(key) +
                         "\") with no store in use; answering the default and storing nothing");
  return store;
}
}  // namespace

SettingsStore::~SettingsStore() { Close(); }

// A key stored as text counts as missing here; nothing is converted.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.kind != Value::Kind::Integer) return defaultValue;
  // Only this class writes the file, but an edited file must not wrap around silently.
  long long value = it->second.integer;
  // SQLite integers have 64 bits: 3000000000 would wrap to a negative int, so it answers the
  // default instead.
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

// True for either kind, so a key can exist while GetInt or GetString still answers its default.
bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.kind != Value::Kind::Text) return std::string(defaultValue);
  return it->second.text;
}

// The order matters: the row is written first, and the copy in memory changes only after Write
// succeeds, so reads never show an unsaved value. Without a prepared statement it answers false
// and logs nothing.
bool SettingsStore::SetInt(std::string_view key, int value) {
  if (upsert_ == nullptr) return false;
  // Lives until the function returns, so Write reads SQLite's error message before the reset.
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, value);
  if (!Write(key, upsert_)) return false;
  Value v;
  v.kind = Value::Kind::Integer;
  v.integer = value;
  Commit(key, &v);
  return true;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (upsert_ == nullptr) return false;
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, value);
  if (!Write(key, upsert_)) return false;
  // A fresh Value replaces the whole entry, so text stored over an integer changes the key's kind
  // and GetInt then answers its default.
  Value v;
  v.kind = Value::Kind::Text;
  v.text = std::string(value);
  Commit(key, &v);
  return true;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (remove_ == nullptr) return false;
  StatementUse use(remove_);
  BindText(remove_, 1, key);
  if (!Write(key, remove_)) return false;
  Commit(key, nullptr);
  return true;
}

// Outside a transaction every statement commits on its own, so a finished step is a commit; a
// failed one is rolled back, and the copy in memory keeps the last committed value.
bool SettingsStore::Write(std::string_view key, sqlite3_stmt* statement) {
  if (sqlite3_step(statement) == SQLITE_DONE) {
    writeFailing_ = false;
    return true;
  }
  // The flag is shared by all keys and by deletes: three failures, a success and another failure
  // log two lines.
  if (!writeFailing_)
    Log::Error(
        kTag, "cannot store \"" + std::string(key) + "\" in " + file_.string() + ": " + sqlite3_errmsg(db_) +
                  "; it keeps its last saved value (further failures are not logged until a write succeeds)");
  writeFailing_ = true;
  return false;
}

// A null value means the key was deleted; one that is not in the copy is simply ignored.
void SettingsStore::Commit(std::string_view key, const Value* value) {
  if (value == nullptr) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return;
  }
  if (auto it = values_.find(key); it != values_.end())
    it->second = *value;
  else
    values_.emplace(std::string(key), *value);
}

namespace Settings {
void Use(SettingsStore* store) { CurrentStore() = store; }
SettingsStore* Current() { return CurrentStore(); }

int GetInt(std::string_view key, int defaultValue) {
  SettingsStore* store = StoreOrComplain("GetInt", key);
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}
// The store's true or false is dropped, so a caller of the facade learns of a failed write only
// from the log, if at all.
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
