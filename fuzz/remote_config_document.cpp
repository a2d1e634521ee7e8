// A remote configuration document as the game fetches it (here from a file:// address):
// every tuning value is the document's plain value or its default, never lost to a damaged
// document, and a fetched document is answered the same from its cache in a later run.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::EmptyFolder("remote_config");
  const std::filesystem::path document = folder / "remote_config.json";
  const std::filesystem::path cache = folder / "remote_config_cache.json";
  fuzz::WriteBytes(document, {data, size});
  Engine engine;
  engine.SetClock(std::make_unique<FixedClock>(kNow));
  const std::string url = "file://" + document.string();

  CurlRemoteConfig fetched(engine, url, cache);
  fetched.SetDefaults(fuzz::kRemoteDefaults);
  const FetchOutcome outcome = fuzz::FetchAndWait(fetched, std::chrono::seconds(0));
  fetched.ActivateFetched();

  const nlohmann::json parsed = nlohmann::json::parse(fuzz::AsText(data, size), nullptr, false);
  const bool isDocument = parsed.is_object() && size <= CurlRemoteConfig::kMaxDocumentBytes;
  fuzz::Require((outcome == FetchOutcome::Completed) == isDocument, "a fetch completes exactly for a JSON object");
  for (const auto& [key, fallback] : fuzz::kRemoteDefaults) {
    fuzz::Require(fuzz::AnswersValueOrDefault(parsed, key, fallback, fetched.GetValue(key)),
                  "a tuning value is the document's plain value or its default");
  }
  if (!isDocument) return 0;

  // A later start within the expiration answers from the cache, with the same values.
  CurlRemoteConfig restarted(engine, url, cache);
  restarted.SetDefaults(fuzz::kRemoteDefaults);
  std::filesystem::remove(document);  // a fetch that went out now would fail
  fuzz::Require(fuzz::FetchAndWait(restarted, kExpiration) == FetchOutcome::Completed, "the cache answers the fetch");
  restarted.ActivateFetched();
  for (const auto& [key, fallback] : fuzz::kRemoteDefaults) {
    fuzz::Require(restarted.GetValue(key) == fetched.GetValue(key), "the cache answers what was fetched");
  }
  return 0;
}
