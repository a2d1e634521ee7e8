#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "bare_sqlite.h"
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

// The same thousand, each at the bottom of a chain of eight parents (a character's gun hand
// sits about that deep): the frame should cost about the same as the flat one.
void BM_EngineFrameOf1000DeepUpdatingObjects(benchmark::State& state) {
  constexpr int kDepth = 8;
  Engine engine;
  for (int index = 0; index < 1000; ++index) {
    Transform* parent = nullptr;
    for (int level = 0; level < kDepth; ++level) parent = &engine.CreateObject("holder", parent)->transform();
    engine.CreateObject("spinner", parent)->AddComponent<Spinner>();
  }
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineFrameOf1000DeepUpdatingObjects);

const bool kDepthRatio = bench::CompareToBaseline("frame of deep objects / flat objects",
                                                  "BM_EngineFrameOf1000DeepUpdatingObjects",
                                                  "BM_EngineFrameOf1000UpdatingObjects");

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
  bench::BareSqlite database(folder / "bare.db");
  const auto keys = ProfileKeys();
  std::int32_t value = 0;
  for (auto _ : state) {
    if (!database.Upsert(keys[static_cast<std::size_t>(value) % keys.size()], value)) {
      state.SkipWithError(database.error());
    }
    ++value;
  }
}
BENCHMARK(BM_BareSqliteUpsert);

const bool kStoreRatio =
    bench::CompareToBaseline("SqliteStore write against a bare SQLite upsert", "BM_SqliteStoreWrite", "BM_BareSqliteUpsert");

}  // namespace
}  // namespace tarvolo
