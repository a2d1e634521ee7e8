/*
 * Keeps integer and text values in one SQLite table, with a map of unsaved changes in front of it.
 * A write goes into the map first, and a flush then carries the whole map to the file in one
 * transaction and clears it only after the commit, so a failed write stays readable and is tried
 * again. Reads ask the map before the file. Opening checks the file and leaves the store writable,
 * read-only or without a usable file; from the last two, a store with write access tries to reopen
 * for writing at each flush.
 */
#include "engine/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/file_quarantine.h"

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

// Errors that speak against the file's content (not a database, damaged, or a database of
// some other shape), as opposed to errors of access (locked, read-only, disk full) that say
// nothing against the file and must never get it moved.
bool IsContentFault(int code) {
  // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR;
}

SaveFault FaultOf(int code, int systemError) {
  // The system's error is asked first because it is more exact: SQLITE_CANTOPEN with ENOSPC is a
  // full disk, though the switch below would call it read-only.
  if (systemError == ENOSPC || systemError == EDQUOT) return SaveFault::DiskFull;
  if (systemError == EROFS || systemError == EACCES || systemError == EPERM) return SaveFault::ReadOnly;
  switch (code & 0xff) {
    case SQLITE_FULL:
      return SaveFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return SaveFault::ReadOnly;
    default:
      return SaveFault::Other;
  }
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC makes no copy, so the text must stay alive until the statement has been stepped.
  // Callers bind again before every step, so an old pointer is not read.
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

// Runs a bound write statement; its result code.
int Step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  // SQLITE_DONE becomes SQLITE_OK, so that callers test a single success code for steps and
  // sqlite3_exec alike.
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code passed in, a path that cannot be examined counts as missing instead of
  // throwing.
  return std::filesystem::exists(path, error);
}

// No write-ahead log, or an empty one: every change is in the main file.
bool AllInMainFile(const std::filesystem::path& database) {
  std::error_code error;
  const std::filesystem::path wal = database.string() + "-wal";
  // When the size cannot be read, file_size returns the largest value, not 0, so the log counts as
  // holding changes.
  return !std::filesystem::exists(wal, error) || std::filesystem::file_size(wal, error) == 0;
}

// "file:" URI of a path, for the URI parameters of sqlite3_open_v2.
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (const unsigned char c : path.string()) {
    // Characters such as '?', '#' and '%' have a meaning in a URI and must be escaped, or part of
    // the path would be read as parameters. A space, 0x20, becomes "%20": the high half gives 2,
    // the low half 0. The unsigned type keeps bytes above 127 valid for isalnum and as table
    // indexes.
    if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHexDigits[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHexDigits[c >> 4];
      uri += kHexDigits[c & 0x0F];
    }
  }
  return uri;
}

}  // namespace

/// What one key holds, in the file or pending.
struct SqliteStore::Selected {
  // None covers both a missing key and a pending deletion. Other is a row that exists but holds
  // neither a 32-bit integer nor a text.
  enum class Kind { None, Int, Text, Other } kind = Kind::None;
  std::int32_t number = 0;
  std::string text;
};

WalCompanions::WalCompanions(const std::filesystem::path& database)
    : wal_(database.string() + "-wal"), shm_(database.string() + "-shm"), walExisted_(Exists(wal_)),
      shmExisted_(Exists(shm_)) {}

void WalCompanions::RemoveTheOnesMadeSince() const {
  std::error_code error;
  // A log that was there before belongs to someone else, and one with content may hold committed
  // changes, so neither is touched. The shared-memory file goes only after the log has passed this
  // test.
  if (walExisted_ || !Exists(wal_) || std::filesystem::file_size(wal_, error) != 0) return;
  std::filesystem::remove(wal_, error);
  if (!shmExisted_) std::filesystem::remove(shm_, error);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(std::filesystem::path path, Access access, int busyTimeoutMilliseconds)
    : path_(std::move(path)), access_(access), busyTimeoutMilliseconds_(busyTimeoutMilliseconds) {
  // Must be asked before Open(true), which creates a missing file.
  const bool existed = Exists(path_);
  if (access_ == Access::ReadOnly) {
    saveFault_ = SaveFault::ReadOnly;
    if (!existed) {
      found_ = Found::Missing;
    } else if (const OpenOutcome outcome = Open(false); outcome != OpenOutcome::Ready) {
      found_ = outcome == OpenOutcome::Unreadable ? Found::Unreadable : Found::Unopenable;
      Close();
    }
    return;
  }

  const WalCompanions companions(path_);
  OpenOutcome outcome = Open(true);
  if (outcome == OpenOutcome::Unreadable) {
    // The connection has to be closed before the file is renamed. If the move fails, the outcome
    // is Failed and no second opening for writing is tried on the damaged file.
    Close();
    found_ = Found::Unreadable;
    movedAsideTo_ = MoveAside(path_, "is not a readable database", {"-wal", "-shm"});
    outcome = movedAsideTo_.empty() ? OpenOutcome::Failed : Open(true);
  } else if (!existed) {
    found_ = Found::Missing;
  }
  if (outcome == OpenOutcome::Ready) {
    writable_ = true;
    return;
  }

  // The file cannot be written: read what it holds, and keep this run's writes in memory.
  const int code = database_ ? sqlite3_extended_errcode(database_) : SQLITE_CANTOPEN;
  const int systemError = database_ ? sqlite3_system_errno(database_) : 0;
  const std::string reason = database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(code);
  Close();
  companions.RemoveTheOnesMadeSince();
  saveFault_ = FaultOf(code, systemError);
  // After a move aside there is no old content to read at this path. When the read-only opening
  // works, writable_ stays false, which makes each later flush try again.
  if (movedAsideTo_.empty() && Exists(path_) && Open(false) == OpenOutcome::Ready) {
    spdlog::error("store {} cannot be written ({}): the progress in it is read, and what this run changes is "
                  "kept in memory until the store can be written again",
                  path_.string(), reason);
    return;
  }
  Close();
  // Only a file that existed and was not judged unreadable still has Found::Store here; Missing
  // and Unreadable stay as they are.
  if (found_ == Found::Store) found_ = Found::Unopenable;
  spdlog::error("cannot use the store at {} ({}): this run keeps its values in memory until it can", path_.string(),
                reason);
}

SqliteStore::~SqliteStore() {
  // Ends any batch still open, as Flush would otherwise return without writing its values.
  batchDepth_ = 0;
  Flush("the pending values");
  Close();
}

// Expects no open connection, because database_ is overwritten. On failure the connection is left
// open so that the caller can read its error, and the caller must then call Close.
SqliteStore::OpenOutcome SqliteStore::Open(bool forWriting, bool quiet) {
  const auto fail = [&](int code) {
    if (!quiet) {
      spdlog::warn("opening store {}: {}", path_.string(),
                   database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(code));
    }
    return IsContentFault(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
  };
  // Read-only, a store whose changes are all in the main file (no write-ahead log beside it:
  // no game has it open) is read as immutable, which leaves no file of SQLite's behind.
  const bool immutable = !forWriting && AllInMainFile(path_);
  const std::string location = immutable ? FileUri(path_) + "?immutable=1" : path_.string();
  const int flags = forWriting ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                               : SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
  int code = sqlite3_open_v2(location.c_str(), &database_, flags, nullptr);
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(database_, 1);
  sqlite3_busy_timeout(database_, busyTimeoutMilliseconds_);
  if (forWriting) {
    code = sqlite3_exec(database_, kSetup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
  }

  // A damaged page may only show when it is read: check them all now rather than lose
  // writes later. The profile is small, so this costs little.
  Statement check;
  if (!Prepare("PRAGMA quick_check", check)) return fail(sqlite3_extended_errcode(database_));
  code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return fail(code);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  // A sound database answers with the single row "ok"; otherwise the first row already describes a
  // fault, and its first line is enough for the log.
  if (!verdict || std::string_view(verdict) != "ok") {
    const std::string_view report = verdict ? verdict : "no answer";
    spdlog::warn("store {} failed its integrity check: {}", path_.string(), report.substr(0, report.find('\n')));
    return OpenOutcome::Unreadable;
  }
  // Finalising the check ends its read before the store's own statements are prepared.
  check.reset();

  // This also tests the table's shape. CREATE TABLE IF NOT EXISTS accepts a prefs table with other
  // columns, but here a missing column gives SQLITE_ERROR, which counts as Unreadable.
  if (!Prepare(kSelect, select_)) return fail(sqlite3_extended_errcode(database_));
  if (!forWriting) return OpenOutcome::Ready;
  // The write statements exist only after an opening for writing, so FlushTransaction may run only
  // while writable_ is true.
  for (auto [sql, statement] :
       {std::pair{kUpsert, &upsert_}, std::pair{kDelete, &delete_}, std::pair{kDeleteAll, &deleteAll_}}) {
    if (!Prepare(sql, *statement)) return fail(sqlite3_extended_errcode(database_));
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
  // Statements are finalised before their connection closes. Closing a null connection does
  // nothing, so Close may be called repeatedly.
  for (Statement* statement : {&select_, &upsert_, &delete_, &deleteAll_}) statement->reset();
  sqlite3_close_v2(database_);
  database_ = nullptr;
  writable_ = false;
}

const SqliteStore::Pending* SqliteStore::PendingFor(std::string_view key) const {
  // The map's transparent comparison finds a string_view without building a string. The returned
  // pointer holds only until that entry is replaced or pending_ is cleared.
  auto found = pending_.find(key);
  return found == pending_.end() ? nullptr : &found->second;
}

SqliteStore::Selected SqliteStore::Select(std::string_view key) const {
  Selected selected;
  if (const Pending* pending = PendingFor(key)) {
    // A Deleted entry matches neither type and leaves Kind::None, which hides a row the file may
    // still have.
    if (const auto* number = std::get_if<std::int32_t>(pending)) selected = {Selected::Kind::Int, *number, {}};
    if (const auto* text = std::get_if<std::string>(pending)) selected = {Selected::Kind::Text, 0, *text};
    return selected;
  }
  // A pending DeleteAll hides every row of the file; keys written after it were already answered
  // from pending_. select_ is null when no file could be opened.
  if (deleteAllPending_ || !select_) return selected;
  sqlite3_stmt* statement = select_.get();
  BindText(statement, 1, key);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    // Starts as Other, so for a blob, a real or an integer outside 32 bits HasKey says true while
    // both getters return their fallback.
    selected.kind = Selected::Kind::Other;
    if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
      // A number that does not fit was not written by us: it reads as absent.
      if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        selected = {Selected::Kind::Int, static_cast<std::int32_t>(value), {}};
      }
    } else if (sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      selected.kind = Selected::Kind::Text;
      // The byte count is asked after the text, as SQLite advises, and keeps any zero bytes inside
      // the value.
      selected.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
  } else if (code != SQLITE_DONE) {
    LogError("reading", key);
  }
  // Without the reset the read would stay open, and with it an old view of the database.
  sqlite3_reset(statement);
  return selected;
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const Selected selected = Select(key);
  return selected.kind == Selected::Kind::Int ? selected.number : fallback;
}

// Kinds are not converted: a key that holds the integer 5 gives the fallback here, not "5".
std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  Selected selected = Select(key);
  return selected.kind == Selected::Kind::Text ? std::move(selected.text) : std::string(fallback);
}

bool SqliteStore::HasKey(std::string_view key) const { return Select(key).kind != Selected::Kind::None; }

void SqliteStore::SetInt(std::string_view key, std::int32_t value) { Write(key, value); }

void SqliteStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void SqliteStore::DeleteKey(std::string_view key) { Write(key, Deleted{}); }

void SqliteStore::DeleteAll() {
  // Earlier pending changes would be deleted anyway. In a batch, SetInt a, DeleteAll, SetInt b
  // leaves the deletion flag and b alone, so the file ends with just b.
  pending_.clear();
  deleteAllPending_ = true;
  Flush("every key");
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

void SqliteStore::EndBatch() {
  // Batches nest: going from depth 2 to 1 writes nothing, from 1 to 0 flushes. An EndBatch without
  // a BeginBatch is ignored.
  if (batchDepth_ > 0 && --batchDepth_ == 0) Flush("a batch");
}

void SqliteStore::Write(std::string_view key, Pending value) {
  // Only the last value of each key is kept, so the order in which the map is written does not
  // matter.
  pending_.insert_or_assign(std::string(key), std::move(value));
  Flush(key);
}

void SqliteStore::Flush(std::string_view what) {
  if (batchDepth_ > 0 || (pending_.empty() && !deleteAllPending_) || access_ == Access::ReadOnly) return;
  // The old connection may be a read-only one, so it is closed before trying to open for writing.
  // If that fails, the file is opened for reading again and the changes stay pending.
  if (!writable_) {
    // Perhaps the folder or the disk can take writes again.
    Close();
    const WalCompanions companions(path_);
    if (Open(true, /*quiet=*/true) == OpenOutcome::Ready) {
      writable_ = true;
    } else {
      Close();
      companions.RemoveTheOnesMadeSince();
      if (Exists(path_)) Open(false, /*quiet=*/true);
      return;
    }
  }
  if (const int code = FlushTransaction(); code != SQLITE_OK) {
    NoteFault(code, what);
    return;
  }
  // Reached only after a successful commit; clearing earlier would lose the changes on a failure.
  pending_.clear();
  deleteAllPending_ = false;
  if (saveFault_ != SaveFault::None) spdlog::info("store {}: saving works again; nothing is lost", path_.string());
  saveFault_ = SaveFault::None;
}

int SqliteStore::FlushTransaction() {
  // IMMEDIATE takes the write lock at once, so a wait for another process happens here and not
  // between the writes. If it fails, no transaction has begun and there is nothing to roll back.
  int code = sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;
  // The deletion of all rows runs first, because the entries of pending_ were written after it.
  if (deleteAllPending_) code = Step(deleteAll_.get());
  for (auto entry = pending_.begin(); code == SQLITE_OK && entry != pending_.end(); ++entry) {
    const auto& [key, value] = *entry;
    if (std::holds_alternative<Deleted>(value)) {
      BindText(delete_.get(), 1, key);
      code = Step(delete_.get());
      continue;
    }
    BindText(upsert_.get(), 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) sqlite3_bind_int64(upsert_.get(), 2, *number);
    else BindText(upsert_.get(), 2, std::get<std::string>(value));
    code = Step(upsert_.get());
  }
  if (code == SQLITE_OK) code = sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    // The error is read before ROLLBACK, whose own result would replace it. SQLite may already
    // have rolled back by itself, so the result of ROLLBACK is ignored.
    code = sqlite3_extended_errcode(database_);
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return code;
}

void SqliteStore::NoteFault(int code, std::string_view what) {
  const SaveFault fault = FaultOf(code, sqlite3_system_errno(database_));
  // Only the first failure in a row is logged, while the kind of fault follows the latest one. A
  // successful flush sets it back to None.
  if (saveFault_ == SaveFault::None) {
    spdlog::error("store {}: writing '{}' failed: {}; this run keeps its changes in memory and tries again at the "
                  "next write",
                  path_.string(), what, sqlite3_errstr(code));
  }
  saveFault_ = fault;
}

void SqliteStore::LogError(std::string_view what, std::string_view key) const {
  spdlog::error("store {}: {} '{}' failed: {}", path_.string(), what, key, sqlite3_errmsg(database_));
}

}  // namespace tarvolo
