// The stored profile as the game reads it, for `tarvolo profile show`.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarvolo {

class Engine;

/// One JSON object keyed by the stored key names: every profile value after its check (the
/// default where the check fails), the id maps as [id, value] pairs in their order and the
/// daily-reward array as seven numbers. A first start not yet made shows
/// "start_time_play_game" as 0. Counts no start and writes nothing.
nlohmann::json ProfileReport(Engine& engine);

}  // namespace tarvolo
