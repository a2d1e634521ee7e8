// The persistent key/value store of the game: one SQLite table, key -> integer or text.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL and every write is its
// own autocommit transaction. Once a Set or Delete call returns, its change is in the WAL
// file, so it survives a killed or crashed process. A power cut or an operating-system crash
// may lose the last few writes, but never leaves a broken database behind.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvolo {

class SqliteStore : public KeyValueStore {
 public:
  static constexpr int kDefaultBusyTimeoutMilliseconds = 1000;

  /// Opens the store at `path`, creating it when missing. A file that is not a readable
  /// database is moved aside (to "<path>.corrupt-YYYYMMDD-HHMMSS") with a warning, and a
  /// fresh store starts in its place. When no file can be used at all, the store lives in
  /// memory for this run, with an error in the log. `busyTimeoutMilliseconds` is how long a
  /// write waits for another process that holds the database.
  explicit SqliteStore(std::filesystem::path path,
                       int busyTimeoutMilliseconds = kDefaultBusyTimeoutMilliseconds);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  /// False when the store fell back to memory and nothing will outlive this run.
  bool persistent() const { return persistent_; }
  /// Where an unreadable store file was moved at opening; empty when none was.
  const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }

 private:
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  enum class OpenOutcome { Ready, Unreadable, Failed };

  OpenOutcome Open(const std::string& location, int busyTimeoutMilliseconds);
  bool Prepare(const char* sql, Statement& statement);
  void Close();
  /// Runs a write statement whose parameters are bound; logs a failure.
  void RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  void LogError(std::string_view what, std::string_view key) const;

  std::filesystem::path path_;
  std::filesystem::path movedAsideTo_;
  bool persistent_ = false;
  sqlite3* database_ = nullptr;
  // Prepared once at opening; every call binds, steps and resets one of them.
  Statement select_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace tarvolo
