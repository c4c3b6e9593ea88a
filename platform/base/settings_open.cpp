// Opening the settings store: the checks that tell a damaged file (moved aside, numbered) from a
// file that cannot be reached just now (kept, with the run on a store in memory).
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/base/log.h"
#include "platform/base/settings.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTag = "Settings";
constexpr int kMaxAsideCopies = 1000;

// Keys compare with SQLite's default BINARY collation, which is what makes them case-sensitive.
// The value column has no declared type so that each row keeps the kind it was written with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Runs a pragma or statement; `firstValue` gets the first column of its first row (empty if none).
int ExecFirst(sqlite3* db, const char* sql, std::string& firstValue) {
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
  if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
  sqlite3_finalize(statement);
  return rc;
}

bool NonEmptyFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

uint32_t BigEndian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Why `file` is cut short, from its own header; empty when it is whole or cannot be judged. While
// a write-ahead log or journal stands beside it the file may rightly be shorter, so it is not
// judged then; nor is an empty file, which SQLite takes for a new database.
std::string LengthProblem(const fs::path& file) {
  std::error_code ec;
  uintmax_t size = fs::file_size(file, ec);
  if (ec || size == 0) return {};
  for (const char* sidecar : {"-wal", "-journal"})
    if (NonEmptyFile(fs::path(file.string() + sidecar))) return {};
  constexpr size_t kHeader = 100;
  if (size < kHeader) return "it is " + std::to_string(size) + " bytes, shorter than a database header";
  std::array<unsigned char, kHeader> header{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), kHeader)) return {};
  if (std::string_view(reinterpret_cast<const char*>(header.data()), 16) !=
      std::string_view("SQLite format 3\0", 16))
    return {};  // not ours to measure: SQLite names it
  uint32_t pageSize = BigEndian(&header[16], 2);
  if (pageSize == 1) pageSize = 65536;
  uint32_t pages = BigEndian(&header[28], 4);
  // The page count is only kept up to date when the change counter matches its check value.
  bool countValid = BigEndian(&header[24], 4) == BigEndian(&header[92], 4);
  if (!countValid || pages == 0 || pageSize < 512) return {};
  uintmax_t expected = uintmax_t(pages) * pageSize;
  if (size >= expected) return {};
  return "it is " + std::to_string(size) + " bytes, shorter than its " + std::to_string(pages) +
         " pages of " + std::to_string(pageSize) + " bytes";
}
}  // namespace

SettingsStore::SettingsStore(fs::path file, const char* vfs) : file_(std::move(file)), vfs_(vfs ? vfs : "") {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  std::string problem;
  OpenResult result = Open(problem);
  if (result == OpenResult::Opened) return;
  Close();
  if (result == OpenResult::Damaged) {
    movedAside_ = MoveAside();
    if (!movedAside_.empty()) {
      Log::Error(kTag, file_.string() + " is damaged (" + problem + "); moved aside to " +
                           movedAside_.string() + " and starting from the defaults");
      std::string retryProblem;
      if (Open(retryProblem) == OpenResult::Opened) return;
      Close();
      Log::Error(kTag, "cannot create a fresh store at " + file_.string() + " (" + retryProblem +
                           "); keeping settings in memory for this run");
    } else {
      Log::Error(kTag, file_.string() + " is damaged (" + problem +
                           ") and cannot be moved aside; keeping settings in memory for this run");
    }
  } else {
    // Not damage: the file is left as it is, and the next start tries it again.
    Log::Error(kTag, "cannot open " + file_.string() + " (" + problem +
                         (result == OpenResult::InUse ? "; another process holds it" : "") +
                         "); the file is kept as it is, settings live in memory for this run and the next "
                         "start tries the file again");
  }
  persistent_ = false;
  std::string memoryProblem;
  if (Open(memoryProblem) != OpenResult::Opened) {
    // Only an out-of-memory condition gets here; every call then answers its default.
    Close();
    Log::Error(kTag, "cannot open even an in-memory store: " + memoryProblem);
  }
}

SettingsStore::OpenResult SettingsStore::Fails(int code, std::string& problem, std::string what) {
  problem = what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return OpenResult::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenResult::InUse;
    default:
      return OpenResult::Unavailable;
  }
}

SettingsStore::OpenResult SettingsStore::Open(std::string& problem) {
  if (persistent_) {
    if (std::string cut = LengthProblem(file_); !cut.empty()) {
      problem = cut;
      return OpenResult::Damaged;
    }
  }
  std::string where = persistent_ ? file_.string() : std::string(":memory:");
  int rc = sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           vfs_.empty() || !persistent_ ? nullptr : vfs_.c_str());
  if (rc != SQLITE_OK) return Fails(db_ != nullptr ? sqlite3_extended_errcode(db_) : rc, problem, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  std::string value;
  // WAL with synchronous FULL syncs the log at every commit: a commit that returned survives a
  // power loss, not only a killed process. The journal mode query is also the first read of the
  // file, so a file that is no database fails here.
  if (persistent_ && (rc = ExecFirst(db_, "PRAGMA journal_mode = WAL", value)) != SQLITE_OK)
    return Fails(rc, problem, "journal mode");
  if ((rc = ExecFirst(db_, "PRAGMA synchronous = FULL", value)) != SQLITE_OK)
    return Fails(rc, problem, "sync mode");
  if ((rc = ExecFirst(db_, "PRAGMA quick_check", value)) != SQLITE_OK)
    return Fails(rc, problem, "integrity check");
  if (value != "ok") {
    problem = "integrity check: " + value;
    return OpenResult::Damaged;
  }
  if ((rc = ExecFirst(db_, kSchema, value)) != SQLITE_OK) return Fails(rc, problem, "schema");
  constexpr const char* kUpsert =
      "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
      "excluded.value";
  constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
  for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, {kDelete, &remove_}}) {
    if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK)
      return Fails(sqlite3_extended_errcode(db_), problem, "statements");
  }
  if (!LoadValues(problem)) return Fails(sqlite3_extended_errcode(db_), problem, "reading the values");
  return OpenResult::Opened;
}

bool SettingsStore::LoadValues(std::string& problem) {
  values_.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (key == nullptr) continue;
    Value v;
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
      v.kind = Value::Kind::Integer;
      v.integer = sqlite3_column_int64(statement, 1);
    } else if (sqlite3_column_type(statement, 1) == SQLITE_TEXT) {
      v.kind = Value::Kind::Text;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      if (text != nullptr) v.text.assign(text, size_t(sqlite3_column_bytes(statement, 1)));
    }
    values_[std::string(key, size_t(sqlite3_column_bytes(statement, 0)))] = std::move(v);
  }
  sqlite3_finalize(statement);
  if (rc == SQLITE_DONE) return true;
  problem = sqlite3_errmsg(db_);
  values_.clear();
  return false;
}

void SettingsStore::Close() {
  for (sqlite3_stmt** statement : {&upsert_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  values_.clear();
}

fs::path SettingsStore::MoveAside() {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file_, ec))) return {};
  // The first number none of whose files exist: earlier copies are never replaced.
  fs::path aside;
  for (int n = 1; n <= kMaxAsideCopies && aside.empty(); ++n) {
    fs::path candidate = file_.string() + ".corrupt-" + std::to_string(n);
    bool taken = false;
    for (const char* suffix : {"", "-wal", "-journal"})
      taken = taken || fs::exists(fs::symlink_status(fs::path(candidate.string() + suffix), ec));
    if (!taken) aside = candidate;
  }
  if (aside.empty()) return {};
  fs::rename(file_, aside, ec);
  if (ec) return {};
  // The write-ahead log and journal travel with the file so the copy stays readable as it was;
  // the shared-memory index is only a cache of the log and is dropped.
  for (const char* sidecar : {"-wal", "-journal"}) {
    fs::path from = file_.string() + sidecar;
    if (fs::exists(from, ec)) fs::rename(from, fs::path(aside.string() + sidecar), ec);
  }
  fs::remove(fs::path(file_.string() + "-shm"), ec);
  return aside;
}
