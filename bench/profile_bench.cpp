// One profile assignment (three store writes and one MD5) against the three bare SQLite
// upserts it amounts to: the price of the check value and the wrapper.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/support/scratch_dir.h"
#include "bench_ratio.h"
#include "engine/engine.h"
#include "engine/sqlite_store.h"
#include "profile/game_master.h"

namespace tarvolo {
namespace {

void BM_ProfilePropertyAssignment(benchmark::State& state) {
  testing::ScratchDir folder;
  Engine engine;
  engine.SetStore(std::make_unique<SqliteStore>(folder / "profile.db"));
  engine.SetAssetRoot(TARVOLO_ASSET_DIR);
  engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
  int coins = 0;
  for (auto _ : state) GameMaster::SetUserCoin(++coins);
}
BENCHMARK(BM_ProfilePropertyAssignment);

// The same three rows written straight through SQLite, with the store's table and settings.
void BM_ThreeBareSqliteUpserts(benchmark::State& state) {
  testing::ScratchDir folder;
  sqlite3* database = nullptr;
  sqlite3_open((folder / "bare.db").c_str(), &database);
  sqlite3_exec(database,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(database,
                     "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  auto run = [&](const std::string& key, auto bindValue) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bindValue();
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(database));
    sqlite3_reset(upsert);
  };
  const std::string valueKey = "user_coin";
  const std::string checkKey = "user_coin_encryption_check";
  const std::string indexKey = "user_coin_used_key";
  const std::string check(32, 'f');
  int coins = 0;
  for (auto _ : state) {
    ++coins;
    run(valueKey, [&] { sqlite3_bind_int64(upsert, 2, coins); });
    run(checkKey, [&] { sqlite3_bind_text(upsert, 2, check.data(), static_cast<int>(check.size()), SQLITE_STATIC); });
    run(indexKey, [&] { sqlite3_bind_int64(upsert, 2, coins % 4); });
  }
  sqlite3_finalize(upsert);
  sqlite3_close(database);
}
BENCHMARK(BM_ThreeBareSqliteUpserts);

const bool kAssignmentRatio = bench::CompareToBaseline(
    "profile assignment against three bare SQLite upserts", "BM_ProfilePropertyAssignment", "BM_ThreeBareSqliteUpserts");

}  // namespace
}  // namespace tarvolo
