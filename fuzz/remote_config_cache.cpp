// The remote configuration's cache file as a later start reads it: whatever it holds, every
// tuning value is a plain value of the cached document or its default.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/clock.h"
#include "engine/engine.h"
#include "fuzz_support.h"
#include "remote_config_support.h"

using namespace tarvolo;

namespace {

constexpr std::int64_t kNow = 63845229600;
constexpr std::chrono::hours kExpiration{3};
// Nothing answers here, so a fetch the cache does not answer fails at once.
constexpr const char* kUrl = "file:///nonexistent/tarvolo/remote_config.json";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path cache = fuzz::EmptyFolder("remote_config") / "remote_config_cache.json";
  fuzz::WriteBytes(cache, {data, size});
  Engine engine;
  engine.SetClock(std::make_unique<FixedClock>(kNow));

  CurlRemoteConfig config(engine, kUrl, cache);
  config.SetDefaults(fuzz::kRemoteDefaults);
  fuzz::FetchAndWait(config, kExpiration);
  config.ActivateFetched();

  const nlohmann::json parsed = nlohmann::json::parse(fuzz::AsText(data, size), nullptr, false);
  const nlohmann::json values = parsed.is_object() && parsed.contains("values") ? parsed["values"] : nlohmann::json();
  for (const auto& [key, fallback] : fuzz::kRemoteDefaults) {
    fuzz::Require(fuzz::AnswersValueOrDefault(values, key, fallback, config.GetValue(key)),
                  "a tuning value is the cached plain value or its default");
  }
  return 0;
}
