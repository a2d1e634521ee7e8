// A language file as the game loads it, from the asset folder: every term is one trimmed
// line, and a key without a term translates to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "fuzz_support.h"
#include "profile/localization.h"

using namespace tarvolo;

namespace {

// Keys the game's screens ask for, and pieces of the format.
constexpr std::string_view kKeys[] = {"PLAY", "SHOP", "Level", "", ":=", "PLAY :=", " "};

bool IsTrimmed(const std::string& text) {
  return text.empty() || (!std::isspace(static_cast<unsigned char>(text.front())) &&
                          !std::isspace(static_cast<unsigned char>(text.back())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  std::filesystem::create_directories(fuzz::ScratchDir() / "Localize");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes(fuzz::ScratchDir() / "Localize" / "language_fuzz.txt", {data, size});
  Engine engine;
  engine.SetAssetRoot(fuzz::ScratchDir().string());
  LanguageTable table;
  table.Load(engine, "Localize/language_fuzz");

  const std::string_view text = fuzz::AsText(data, size);
  std::vector<std::string_view> keys(std::begin(kKeys), std::end(kKeys));
  // The key of the first line that has a separator, as the parser would cut it.
  if (std::size_t separator = text.find(":="); separator != std::string_view::npos) {
    std::string_view key = text.substr(0, separator);
    key = key.substr(key.rfind('\n') == std::string_view::npos ? 0 : key.rfind('\n') + 1);
    keys.push_back(key);
  }
  for (std::string_view key : keys) {
    if (const std::string* term = table.Find(key)) {
      fuzz::Require(term->find('\n') == std::string::npos && term->find(":=") == std::string::npos,
                    "a term is one line without a separator");
      fuzz::Require(IsTrimmed(*term), "a term has no white space around it");
      fuzz::Require(table.Translate(key) == *term, "a key with a term translates to it");
    } else {
      fuzz::Require(table.Translate(key) == key, "a key without a term translates to itself");
    }
  }
  return 0;
}
