#include "engine/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {

// The value column has no declared type, so SQLite keeps each value's own kind (an integer
// stays an integer, a text that looks like a number stays a text).
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kInMemory = ":memory:";

// Errors that speak against the file's content (not a database, damaged, or a database of
// some other shape), as opposed to errors of access (locked, read-only, disk full) that say
// nothing against the file and must never get it moved.
bool IsContentFault(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// Renames the store file (and the WAL files beside it, which belong to it and would otherwise
// be replayed into the fresh store) to a free timestamped name. Empty path when that fails.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  const std::string stem = ".corrupt-" + LocalTimestamp();
  std::filesystem::path target = WithSuffix(path, stem);
  std::error_code error;
  for (int attempt = 2; std::filesystem::exists(target, error); ++attempt) {
    target = WithSuffix(path, stem + "-" + std::to_string(attempt));
  }
  std::filesystem::rename(path, target, error);
  if (error) {
    spdlog::error("cannot move the unreadable store {} aside: {}", path.string(), error.message());
    return {};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    const std::filesystem::path source = WithSuffix(path, companion);
    if (std::filesystem::exists(source, error)) std::filesystem::rename(source, WithSuffix(target, companion), error);
  }
  return target;
}

}  // namespace

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(std::filesystem::path path, int busyTimeoutMilliseconds) : path_(std::move(path)) {
  OpenOutcome outcome = Open(path_.string(), busyTimeoutMilliseconds);
  if (outcome == OpenOutcome::Unreadable) {
    Close();
    movedAsideTo_ = MoveAside(path_);
    if (movedAsideTo_.empty()) {
      outcome = OpenOutcome::Failed;
    } else {
      spdlog::warn("store {} is not a readable database; moved it aside to {} and started a fresh store",
                   path_.string(), movedAsideTo_.string());
      outcome = Open(path_.string(), busyTimeoutMilliseconds);
    }
  }
  if (outcome == OpenOutcome::Ready) {
    persistent_ = true;
    return;
  }
  Close();
  spdlog::error("cannot use the store at {}; this run keeps its values in memory only", path_.string());
  Open(kInMemory, busyTimeoutMilliseconds);
}

SqliteStore::~SqliteStore() { Close(); }

SqliteStore::OpenOutcome SqliteStore::Open(const std::string& location, int busyTimeoutMilliseconds) {
  const auto fail = [&](int code) {
    spdlog::warn("opening store {}: {}", location, database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(code));
    return IsContentFault(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
  };
  int code = sqlite3_open_v2(location.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(database_, 1);
  sqlite3_busy_timeout(database_, busyTimeoutMilliseconds);
  code = sqlite3_exec(database_, kSetup, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);

  // A damaged page may only show when it is read: check them all now rather than lose
  // writes later. The profile is small, so this costs little.
  Statement check;
  if (!Prepare("PRAGMA quick_check", check)) return fail(sqlite3_errcode(database_));
  code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return fail(code);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string_view(verdict) != "ok") {
    const std::string_view report = verdict ? verdict : "no answer";
    spdlog::warn("store {} failed its integrity check: {}", location, report.substr(0, report.find('\n')));
    return OpenOutcome::Unreadable;
  }
  check.reset();

  for (auto [sql, statement] : {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_},
                                std::pair{kDelete, &delete_}, std::pair{kDeleteAll, &deleteAll_}}) {
    if (!Prepare(sql, *statement)) return fail(sqlite3_errcode(database_));
  }
  return OpenOutcome::Ready;
}

bool SqliteStore::Prepare(const char* sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(database_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return code == SQLITE_OK;
}

void SqliteStore::Close() {
  for (Statement* statement : {&select_, &upsert_, &delete_, &deleteAll_}) statement->reset();
  sqlite3_close_v2(database_);
  database_ = nullptr;
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
  sqlite3_stmt* statement = select_.get();
  BindText(statement, 1, key);
  std::int32_t result = fallback;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    // A number that does not fit was not written by us: it reads as absent.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
      result = static_cast<std::int32_t>(value);
  } else if (code != SQLITE_ROW && code != SQLITE_DONE) {
    LogError("reading", key);
  }
  sqlite3_reset(statement);
  return result;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  sqlite3_stmt* statement = select_.get();
  BindText(statement, 1, key);
  std::string result(fallback);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  } else if (code != SQLITE_ROW && code != SQLITE_DONE) {
    LogError("reading", key);
  }
  sqlite3_reset(statement);
  return result;
}

bool SqliteStore::HasKey(std::string_view key) const {
  sqlite3_stmt* statement = select_.get();
  BindText(statement, 1, key);
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) LogError("reading", key);
  sqlite3_reset(statement);
  return code == SQLITE_ROW;
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  BindText(upsert_.get(), 1, key);
  sqlite3_bind_int64(upsert_.get(), 2, value);
  RunWrite(upsert_.get(), "writing", key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  BindText(upsert_.get(), 1, key);
  BindText(upsert_.get(), 2, value);
  RunWrite(upsert_.get(), "writing", key);
}

void SqliteStore::DeleteKey(std::string_view key) {
  BindText(delete_.get(), 1, key);
  RunWrite(delete_.get(), "deleting", key);
}

void SqliteStore::DeleteAll() { RunWrite(deleteAll_.get(), "deleting", "every key"); }

void SqliteStore::RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  if (sqlite3_step(statement) != SQLITE_DONE) LogError(what, key);
  sqlite3_reset(statement);
}

void SqliteStore::LogError(std::string_view what, std::string_view key) const {
  spdlog::error("store {}: {} '{}' failed: {}", path_.string(), what, key, sqlite3_errmsg(database_));
}

}  // namespace tarvolo
