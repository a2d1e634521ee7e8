#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "engine/engine.h"
#include "engine/sqlite_store.h"

namespace tarvolo {
namespace {

class Spinner : public Component {
  TARVOLO_COMPONENT(Spinner)
 public:
  void Update() override { transform().Rotate(Vector3(0, 90 * time().deltaTime, 0)); }
};

const MethodTable& Spinner::Methods() {
  static const MethodTable table;
  return table;
}

void BM_EngineFrameOf1000UpdatingObjects(benchmark::State& state) {
  Engine engine;
  for (int index = 0; index < 1000; ++index) engine.CreateObject("spinner")->AddComponent<Spinner>();
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineFrameOf1000UpdatingObjects);

// A folder of its own for each store benchmark, removed when it ends.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The profile writes a few dozen keys over and over: cycle through as many.
std::array<std::string, 64> ProfileKeys() {
  std::array<std::string, 64> keys;
  for (std::size_t index = 0; index < keys.size(); ++index) keys[index] = "profile_key_" + std::to_string(index);
  return keys;
}

void BM_SqliteStoreWrite(benchmark::State& state) {
  BenchFolder folder;
  SqliteStore store(folder / "profile.db");
  const auto keys = ProfileKeys();
  std::int32_t value = 0;
  for (auto _ : state) {
    store.SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
    ++value;
  }
}
BENCHMARK(BM_SqliteStoreWrite);

// The same write straight through SQLite: the same table and settings, one prepared upsert.
void BM_BareSqliteUpsert(benchmark::State& state) {
  BenchFolder folder;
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
  const auto keys = ProfileKeys();
  std::int32_t value = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<std::size_t>(value) % keys.size()];
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, value);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(database));
    sqlite3_reset(upsert);
    ++value;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(database);
}
BENCHMARK(BM_BareSqliteUpsert);

const bool kStoreRatio =
    bench::CompareToBaseline("SqliteStore write against a bare SQLite upsert", "BM_SqliteStoreWrite", "BM_BareSqliteUpsert");

}  // namespace
}  // namespace tarvolo
