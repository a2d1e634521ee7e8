// One profile assignment (three store writes and one MD5) against the three bare SQLite
// upserts it amounts to: the price of the check value and the wrapper.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/support/scratch_dir.h"
#include "bare_sqlite.h"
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
  bench::BareSqlite database(folder / "bare.db");
  const std::string check(32, 'f');
  int coins = 0;
  for (auto _ : state) {
    ++coins;
    const bool written = database.Upsert("user_coin", coins) &&
                         database.Upsert("user_coin_encryption_check", check) &&
                         database.Upsert("user_coin_used_key", coins % 4);
    if (!written) state.SkipWithError(database.error());
  }
}
BENCHMARK(BM_ThreeBareSqliteUpserts);

const bool kAssignmentRatio = bench::CompareToBaseline(
    "profile assignment against three bare SQLite upserts", "BM_ProfilePropertyAssignment", "BM_ThreeBareSqliteUpserts");

}  // namespace
}  // namespace tarvolo
