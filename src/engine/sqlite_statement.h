// Small helpers for code that runs its own SQLite statements beside the profile store (the
// local leaderboards, the room server's boards): a statement that finalises itself, and text
// bound and read without the null-pointer cases of SQLite's C calls.
#pragma once

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace tarvolo {

struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

/// The prepared statement, or null with the reason logged under `owner` ("boards", ...).
inline SqliteStatement PrepareSqlite(sqlite3* database, const char* sql, std::string_view owner) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
    spdlog::error("{}: cannot prepare a statement: {}", owner, sqlite3_errmsg(database));
  }
  return SqliteStatement(statement);
}

/// Copies the text (SQLITE_TRANSIENT), so it may be a view of a temporary; an empty view,
/// which may carry a null pointer, binds as "" rather than NULL.
inline void BindSqliteText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

/// A text column, "" for NULL.
inline std::string SqliteColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? text : "";
}

}  // namespace tarvolo
