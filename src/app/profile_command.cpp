#include "app/profile_command.h"

#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/paths.h"
#include "engine/device_id.h"
#include "engine/engine.h"
#include "engine/memory_store.h"
#include "engine/sqlite_store.h"
#include "engine/system_clock.h"
#include "profile/profile_report.h"

namespace tarvolo {

namespace {

// The kept identifier, or none: without one no stored value can pass its check anyway.
std::string ReadDeviceIdWithoutCreating(const std::filesystem::path& dataDir) {
  std::ifstream file(dataDir / kDeviceIdFileName);
  std::string id;
  std::getline(file, id);
  return id;
}

}  // namespace

int RunProfileShow(const Options& options, std::ostream& out) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  Engine engine(ChooseSeed(options));
  const std::filesystem::path storePath = paths.dataDir / kProfileStoreFileName;
  if (std::filesystem::exists(storePath)) {
    engine.SetStore(std::make_unique<SqliteStore>(storePath));
  } else {
    engine.SetStore(std::make_unique<MemoryStore>());
  }
  engine.SetClock(std::make_unique<SystemClock>());
  engine.SetDeviceId(ReadDeviceIdWithoutCreating(paths.dataDir));
  out << ProfileReport(engine).dump(2) << std::endl;
  return 0;
}

}  // namespace tarvolo
