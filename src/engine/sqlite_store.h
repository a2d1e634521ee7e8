// The persistent key/value store of the game: one SQLite table, key -> integer or text.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL. A write outside a batch
// is its own transaction, a batch is one transaction, so a killed or crashed process leaves
// each batch whole or absent. A power cut or an operating-system crash may lose the last few
// transactions, but never leaves a broken database behind.
//
// A store that cannot be written (a full disk, a read-only folder) keeps answering with what
// the file holds, opened read-only where need be. What the game writes meanwhile is held in
// memory, so this run reads it back, and every later write tries again to keep all of it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvolo {

/// The write-ahead log and shared-memory files SQLite keeps beside a database. Noted before
/// an opening, so that an opening that fails (a full disk, a read-only folder) can take away
/// the empty ones it left and change nothing on disk.
class WalCompanions {
 public:
  explicit WalCompanions(const std::filesystem::path& database);
  void RemoveTheOnesMadeSince() const;

 private:
  std::filesystem::path wal_, shm_;
  bool walExisted_, shmExisted_;
};

class SqliteStore : public KeyValueStore {
 public:
  static constexpr int kDefaultBusyTimeoutMilliseconds = 1000;

  enum class Access {
    ReadWrite,  ///< the game's own: creates the store, moves an unreadable one aside
    ReadOnly,   ///< a look from outside: never creates, moves, or writes anything
  };
  /// What was found at the path when the store opened.
  enum class Found { Store, Missing, Unreadable, Unopenable };

  /// Opens the store at `path`. With ReadWrite access a missing store is created, and a file
  /// that is not a readable database is moved aside (to "<path>.corrupt-YYYYMMDD-HHMMSS")
  /// with a warning and a fresh store starts in its place; a store that cannot be written is
  /// opened read-only. `busyTimeoutMilliseconds` is how long a write waits for another
  /// process that holds the database.
  explicit SqliteStore(std::filesystem::path path, Access access = Access::ReadWrite,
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
  void BeginBatch() override;
  void EndBatch() override;
  SaveFault saveFault() const override { return saveFault_; }

  /// True while writes reach the file (no save fault, and the file is open for writing).
  bool persistent() const { return writable_ && saveFault_ == SaveFault::None; }
  Found found() const { return found_; }
  /// Where an unreadable store file was moved at opening; empty when none was.
  const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }

 private:
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  enum class OpenOutcome { Ready, Unreadable, Failed };
  struct Deleted {};
  using Pending = std::variant<Deleted, std::int32_t, std::string>;
  struct Selected;

  /// Opens the database; `quiet` keeps a failure out of the log (a retry of one that failed).
  OpenOutcome Open(bool forWriting, bool quiet = false);
  bool Prepare(const char* sql, Statement& statement);
  void Close();
  /// The value this run wrote and the file has not kept yet, or null.
  const Pending* PendingFor(std::string_view key) const;
  Selected Select(std::string_view key) const;
  void Write(std::string_view key, Pending value);
  /// Writes every pending change to the file in one transaction (outside a batch); keeps
  /// them pending when the file does not take them. `what` names the write in the log.
  void Flush(std::string_view what);
  /// One transaction with every pending change; SQLite's result code.
  int FlushTransaction();
  void NoteFault(int code, std::string_view what);
  void LogError(std::string_view what, std::string_view key) const;

  std::filesystem::path path_;
  std::filesystem::path movedAsideTo_;
  Access access_;
  int busyTimeoutMilliseconds_;
  Found found_ = Found::Store;
  bool writable_ = false;
  SaveFault saveFault_ = SaveFault::None;
  int batchDepth_ = 0;
  sqlite3* database_ = nullptr;
  // Written by this run and not yet in the file; `deleteAllPending_` goes first.
  std::map<std::string, Pending, std::less<>> pending_;
  bool deleteAllPending_ = false;
  // Prepared once at opening; every call binds, steps and resets one of them.
  Statement select_;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace tarvolo
