// A template file as the game instantiates it, read both as a template of its own and as a
// family of numbered members: it builds its object, or the error names the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "asset_mirror.h"
#include "engine/engine.h"
#include "engine/template/template_library.h"
#include "fuzz_support.h"
#include "home/home_components.h"
#include "duel/duel_components.h"

using namespace tarvolo;

namespace {

/// The member to ask a family for: its first listed member, else the start of its range.
std::string MemberNumber(std::string_view text) {
  const nlohmann::json family = nlohmann::json::parse(text, nullptr, false);
  if (!family.is_object()) return "1";
  if (auto members = family.find("members"); members != family.end() && members->is_object() && !members->empty()) {
    const std::string& first = members->begin().key();
    if (!first.empty() && first.size() <= 9 && std::all_of(first.begin(), first.end(), ::isdigit)) return first;
  }
  return "1";
}

void BuildsOrNamesTheFile(const std::string& file, const std::string& path) {
  Engine engine;
  engine.SetAssetRoot(fuzz::MirroredAssetRoot().string());
  std::shared_ptr<TemplateLibrary> library = InstallTemplateLoader(engine);
  TemplateBuilder builder = library->Load(path);
  if (!builder) {
    fuzz::Require(library->lastError().find(file) != std::string::npos, "a template that does not load names its file");
    return;
  }
  if (builder(engine, nullptr) == nullptr) {
    fuzz::Require(library->lastError().find(file) != std::string::npos, "a template that does not build names its file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  RegisterGameComponentTypes();
  RegisterDuelComponents();
  fuzz::MirroredAssetRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::MirroredAssetRoot() / "Fuzz";
  fuzz::WriteBytes(folder / "Item.json", {data, size});
  fuzz::WriteBytes(folder / "Member_#.json", {data, size});
  BuildsOrNamesTheFile("Fuzz/Item.json", "Fuzz/Item");
  BuildsOrNamesTheFile("Fuzz/Member_#.json", "Fuzz/Member_" + MemberNumber(fuzz::AsText(data, size)));
  return 0;
}
