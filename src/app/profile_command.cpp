#include "app/profile_command.h"

#include <ostream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/game_setup.h"
#include "app/paths.h"
#include "engine/device_id.h"
#include "engine/engine.h"
#include "engine/sqlite_store.h"
#include "engine/system_clock.h"
#include "profile/profile_report.h"

namespace tarvolo {

// A look from outside: it may run beside a game, so it opens the store read-only and makes,
// moves or writes nothing, not even a device identifier (without one no stored value can pass
// its check anyway).
int RunProfileShow(const Options& options, std::ostream& out) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  const std::filesystem::path storePath = paths.dataDir / kProfileStoreFileName;
  auto store = std::make_unique<SqliteStore>(storePath, SqliteStore::Access::ReadOnly);
  const SqliteStore::Found found = store->found();
  Engine engine(ChooseSeed(options));
  engine.SetStore(std::move(store));
  engine.SetClock(std::make_unique<SystemClock>());
  engine.SetDeviceId(FindDeviceId(paths.dataDir).value_or(std::string()));
  switch (found) {
    case SqliteStore::Found::Store: break;
    case SqliteStore::Found::Missing:
      spdlog::warn("no saved profile at {}: what follows are the defaults", storePath.string());
      break;
    case SqliteStore::Found::Unreadable:
    case SqliteStore::Found::Unopenable:
      spdlog::error("the profile store {} is damaged or cannot be read (left as it is): what follows are the defaults",
                    storePath.string());
      break;
  }
  out << ProfileReport(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
  return found == SqliteStore::Found::Store || found == SqliteStore::Found::Missing ? 0 : 1;
}

}  // namespace tarvolo
