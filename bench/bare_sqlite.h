// The baseline of the store benchmarks: SQLite used directly, with the store's own table
// shape and settings and one prepared upsert.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvolo::bench {

class BareSqlite {
 public:
  explicit BareSqlite(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &database_);
    sqlite3_exec(database_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    // The table has to exist by now, because SQLite resolves table and column names while
    // preparing.
    sqlite3_prepare_v3(database_,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  }
  ~BareSqlite() {
    // Finalized before the close, since sqlite3_close refuses with SQLITE_BUSY while a statement
    // is still open.
    sqlite3_finalize(upsert_);
    sqlite3_close(database_);
  }
  BareSqlite(const BareSqlite&) = delete;
  BareSqlite& operator=(const BareSqlite&) = delete;

  bool Upsert(std::string_view key, std::int64_t value) {
    Bind(key);
    sqlite3_bind_int64(upsert_, 2, value);
    return Run();
  }
  bool Upsert(std::string_view key, std::string_view value) {
    Bind(key);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text has to live until
    // Run has stepped the statement, which happens before this call returns.
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Run();
  }
  const char* error() const { return sqlite3_errmsg(database_); }

 private:
  void Bind(std::string_view key) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  }
  bool Run() {
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    // Needed after a failed step too: SQLite rejects new bindings on a statement that was stepped
    // but not reset.
    sqlite3_reset(upsert_);
    return done;
  }

  sqlite3* database_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace tarvolo::bench
